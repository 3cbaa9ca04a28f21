// Collecting the property names and `property==value` filters of a display command into the
// ParsedCommand, from the terms after the target and from the -display list.
#pragma once

#include <span>

#include "cli/parsed_command.h"
#include "cli/status_codes.h"

// Fills propertyIds/propertyCount and filters/filterCount from the terms after the target.
StatusCode collect_target_terms(ParsedCommand& command, std::span<const char* const> terms);
// Fills propertyIds/propertyCount from displayProperties (nothing to do when it is empty).
StatusCode resolve_display_list(ParsedCommand& command);
