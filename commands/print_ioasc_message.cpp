#include "commands/print_ioasc_message.h"

#include <cstdio>

#include "commands/library_call.h"
#include "kadlib/kadlib.h"

// The library's own result is not looked at: the line is printed either way, and a text it did
// not fill stays empty.
StatusCode print_ioasc_message(StatusCode code) {
  std::uint32_t status = code;
  kad::FwErrText description{};
  call_library(kad::kApiGetFwErrDetails, &status, &description);
  description.text[kad::kFwErrTextSize - 1] = '\0';
  std::printf("0x%.8x: %s\n", code, description.text);
  return fe::kSuccess;
}
