// The `property==value` filters of a display command, judged on one result record.
#pragma once

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"

// Applies the filters in order; the first that fails ends it. Sets the record's filterMatched as
// each comparison decides. 0, fe::kFilterValueMismatch or fe::kInvalidParameterName.
StatusCode apply_filters(const ParsedCommand& command, ResultRecord& record);
