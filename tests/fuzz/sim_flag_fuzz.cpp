// libFuzzer target for the simulator flag file's reader: the input is the text of the file. A
// flag that is found is 0 or 1.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kadlib/sim_flag_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int flag = -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (kad::ParseSimFlag(text, &flag) && flag != 0 && flag != 1) __builtin_trap();
  return 0;
}
