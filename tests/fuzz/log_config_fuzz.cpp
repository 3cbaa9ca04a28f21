// libFuzzer target for the log configuration reader: the input is the text of the file. A
// configuration that is taken must leave the level list within its array.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/internal/log_control.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::LogControl control{};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (platform::ParseLogConfig(text, control)) {
    if (control.levelCount < 0 || control.levelCount > platform::kLogLevelListSize)
      __builtin_trap();
    if (control.enabled < -1 || control.enabled > 1) __builtin_trap();
    if (control.appendMode != 0 && control.appendMode != 1) __builtin_trap();
  }
  return 0;
}
