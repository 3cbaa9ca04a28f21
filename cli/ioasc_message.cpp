#include <cstdio>

#include "cli/messages.h"
#include "kadlib/kadlib.h"

namespace {

// The library's description of a controller status code (API index 51, kApiGetFwErrDetails).
// The one place that asks for it: until the shared library is built, no description is known and
// the text stays empty, as it does for any code the library does not know.
void describe_controller_status(StatusCode, kad::FwErrText&) {}

}  // namespace

StatusCode print_ioasc_message(StatusCode code) {
  kad::FwErrText description{};
  describe_controller_status(code, description);
  description.text[kad::kFwErrTextSize - 1] = '\0';
  std::printf("0x%.8x: %s\n", code, description.text);
  return fe::kSuccess;
}
