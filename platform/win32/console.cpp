#include "platform/console.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace platform {

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void SetStandardOutputBinary() {
  fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace platform
