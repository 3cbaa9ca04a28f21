// libFuzzer target for the scenario loader's JSON reader: the input is the text of a scenario
// file. Every state it yields must pass the state check and make an installation's state file
// that reads back as the same state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/scenario/scenario.h"
#include "emulator/state_check.h"
#include "emulator/state_file.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<emu::State> states;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!emu::ParseScenario(text, &states, &error)) return 0;
  for (const emu::State& state : states) {
    require(emu::CheckState(state, &error));
    const std::string file = emu::FormatStateFile(state, emu::StateFileHeader{1, 1});
    emu::State read;
    emu::StateFileHeader header;
    require(emu::ParseStateFile(file, &read, &header, &error));
    require(emu::FormatStateFile(read, header) == file);
  }
  return 0;
}
