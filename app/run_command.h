// The run of one command line: parse, choose the handlers, validate, execute, format, print.
#pragma once

#include "cli/status_codes.h"

StatusCode run_command(int argc, const char* const* argv);
