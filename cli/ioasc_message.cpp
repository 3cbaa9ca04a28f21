#include <cstdio>
#include <cstring>

#include "cli/messages.h"

namespace {

constexpr std::size_t kDescriptionSize = 200;

// The library's description of a controller status code (API index 51); left empty while the
// library has none.
void describe_controller_status(StatusCode, char (&)[kDescriptionSize]) {}

}  // namespace

StatusCode print_ioasc_message(StatusCode code) {
  char description[kDescriptionSize];
  std::memset(description, 0, sizeof description);
  describe_controller_status(code, description);
  description[kDescriptionSize - 1] = '\0';
  std::printf("0x%.8x: %s\n", code, description);
  return fe::kSuccess;
}
