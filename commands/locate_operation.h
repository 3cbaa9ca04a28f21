// The `op` parameter of both locate verbs: "start" turns the locate indicator on, "stop" off.
#pragma once

#include <cstring>

#include "cli/parsed_command.h"
#include "cli/text_helpers.h"

inline bool locate_starts(const ParsedCommand& command) {
  return std::strcmp(get_param_value(command.paramList, "op"), "start") == 0;
}
