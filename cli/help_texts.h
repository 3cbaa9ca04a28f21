// The two kinds of help: usage lines (the verb `help`) and description texts (the option -h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/status_codes.h"

// The verbs that have usage lines, in the order of the help tables.
std::vector<std::string_view> help_verbs();
// The usage lines of `verb`, each ending in an empty line; an unknown verb gets the usage lines
// of every command but showtask and help.
std::string usage_text(std::string_view verb);
// The description text of `verb` (what -h prints after its first line feed); "" if it has none.
std::string description_text(std::string_view verb);

// "Following are the supported list of Commands:" and the usage lines chosen by helpVerb.
void print_usage();
// The description of the command's own verb (not helpVerb). Returns 0.
StatusCode print_help();
