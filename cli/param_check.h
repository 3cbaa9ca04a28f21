// Checking the name=value arguments of a command against the parameter fields of its grammar row,
// and filling in the defaults of the parameters that were not given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/parsed_command.h"
#include "cli/status_codes.h"

// The parameter fields of a grammar row that are still waiting for an argument.
struct ParamSpec {
  struct Entry {
    std::uint8_t id;
    char mark;  // 'M' mandatory, 'O' optional without defaults, '\0' optional with its default
    bool consumed;
  };
  static constexpr std::size_t kMaxEntries = 8;
  Entry entries[kMaxEntries];
  std::size_t count;

  // Reads fields like "M1|2|4|"; fields that are not (marked) decimal ids are skipped.
  static ParamSpec from_fields(std::string_view fields);
  bool empty() const;
  bool has_pending(char mark) const;
};

// Checks one `name=value` argument: the name must be a pending parameter of `spec`, the value must
// pass the parameter's type and rule. On success the entry is consumed and "name=value|" (the value
// as the rule stored it) is appended to the command's paramList.
StatusCode check_parameter(const char* argument, ParamSpec& spec, ParsedCommand& command);
// Appends "name=default|" for every pending entry, in order.
StatusCode fill_defaults(const ParamSpec& spec, ParsedCommand& command);
