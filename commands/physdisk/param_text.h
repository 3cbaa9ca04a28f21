// A parameter's value kept by the caller: get_param_value answers from one buffer that the next
// lookup overwrites, and the verbs hold several values at once.
#pragma once

#include "cli/parsed_command.h"
#include "cli/text_helpers.h"

struct ParamText {
  char text[kTextSize];
  const char* c_str() const { return text; }
};

inline ParamText param_text(const ParsedCommand& command, const char* name) {
  ParamText value;
  copy_text(value.text, get_param_value(command.paramList, name));
  return value;
}
