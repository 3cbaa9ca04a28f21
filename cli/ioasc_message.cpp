#include <cstdio>

#include "cli/messages.h"
#include "kadlib/kadlib.h"

// The library describes the code (an unknown one gives an empty text); its own result is not
// looked at, since the line is printed either way.
StatusCode print_ioasc_message(StatusCode code) {
  std::uint32_t status = code;
  kad::FwErrText description{};
  KadInvokeMethod(kad::kApiGetFwErrDetails, &status, &description);
  description.text[kad::kFwErrTextSize - 1] = '\0';
  std::printf("0x%.8x: %s\n", code, description.text);
  return fe::kSuccess;
}
