// The two kinds of help: usage lines (the verb `help`) and description texts (the option -h).
#pragma once

#include "cli/status_codes.h"

// "Following are the supported list of Commands:" and the usage lines chosen by helpVerb.
void print_usage();
// The description of the command's own verb (not helpVerb). Returns 0.
StatusCode print_help();
