// The parser of the command line: fills gParsedCommand from the arguments, checking everything
// that can be checked without a controller.
#pragma once

#include "cli/status_codes.h"

// Returns 0 when gParsedCommand is complete. On -h/-help it prints the verb's description and
// returns before the rest of the line is looked at. Every argument must fit in 127 characters.
StatusCode parse_command(int argc, const char* const* argv);
