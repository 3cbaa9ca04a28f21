// The bash completion script for dravo, from the command grammar and the parameter table: the
// verbs, each verb's options, target kinds, parameter names and the words a parameter takes.
#pragma once

#include <string>

std::string render_bash_completion();
