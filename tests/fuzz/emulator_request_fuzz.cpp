// libFuzzer target for the emulated controller's core: the input is one control request buffer,
// of any size and content, sent as the miniport I/O-control request against a fresh copy of the
// default scenario's state and of a state with a degraded RAID 5 volume (so that the volume
// commands have a target). Whatever the request does, the state it leaves must still be one the
// emulator accepts from its state file, and must survive a write and a read back unchanged.
// Each buffer is sent as it came and once more with its length fields repaired.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "wire/byte_order.h"
#include "emulator/core.h"
#include "emulator/scenario/scenario.h"
#include "emulator/state_check.h"
#include "emulator/state_file.h"
#include "wire/ioa_packet.h"
#include "platform/device_io.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<emu::State> LoadStates() {
  std::vector<emu::State> states;
  for (const char* name : {"default", "raid5-degraded"}) {
    std::vector<emu::State> loaded;
    std::string error;
    require(emu::LoadScenario(name, &loaded, &error) && !loaded.empty());
    states.push_back(loaded.front());
  }
  return states;
}

void CheckStillLoadable(const emu::State& state) {
  std::string error;
  require(emu::CheckState(state, &error));
  const emu::StateFileHeader header{1, 1};
  emu::State reloaded;
  emu::StateFileHeader reloaded_header;
  require(emu::ParseStateFile(emu::FormatStateFile(state, header), &reloaded, &reloaded_header,
                              &error));
  require(reloaded == state && reloaded_header == header);
}

// The buffer with its header and length fields made to agree with its size, as the library
// always sends it: most mutations break them, and the commands behind them would hardly be
// reached otherwise.
std::vector<std::uint8_t> Repaired(std::vector<std::uint8_t> buffer) {
  if (buffer.size() < wire::kPacketHeaderLength) return buffer;
  wire::PutLe32(buffer, 0, wire::kPacketHeaderLength);
  std::memcpy(buffer.data() + 4, wire::kPacketSignature, sizeof wire::kPacketSignature);
  wire::PutLe32(buffer, 24, static_cast<std::uint32_t>(buffer.size() - wire::kPacketHeaderLength));
  if (buffer.size() >= wire::kIoaRequestFixedSize &&
      wire::GetLe32(buffer, 16) == wire::kIoaControlCode) {
    wire::PutLe32(buffer, 60,
                  static_cast<std::uint32_t>(buffer.size() - wire::kIoaRequestFixedSize));
    wire::PutLe16(buffer, 72, wire::kStatusBlockLength);
  }
  return buffer;
}

void Run(const emu::State& start, std::vector<std::uint8_t> buffer) {
  emu::State state = start;
  const emu::Outcome outcome = emu::Execute(state, platform::kIoctlScsiMiniport, buffer);
  if (outcome.changed) CheckStillLoadable(state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<emu::State> kStates = LoadStates();
  // Buffers of exactly the input's size, so that any access past their end is caught.
  const std::vector<std::uint8_t> buffer(data, data + size);
  const std::vector<std::uint8_t> repaired = Repaired(buffer);
  for (const emu::State& start : kStates) {
    Run(start, buffer);
    if (repaired != buffer) Run(start, repaired);
  }
  return 0;
}
