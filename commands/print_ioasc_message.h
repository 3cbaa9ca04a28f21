// A controller status code printed with the library's description of it.
#pragma once

#include "cli/status_codes.h"

// Prints "0x%.8x: %s\n": the code and the text the library gives for it (an empty text for a code
// it does not know). Returns 0.
StatusCode print_ioasc_message(StatusCode code);
