#include "platform/console.h"

#include <unistd.h>

namespace platform {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

// POSIX streams never translate line ends.
void SetStandardOutputBinary() {}

}  // namespace platform
