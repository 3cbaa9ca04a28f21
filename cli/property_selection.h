// Which items of a filled result record are printed, and whether the record passes the
// `property==value` filters: the property names, groups and -display list of the command, applied
// to one record after its format step has filled the items.
#pragma once

#include <cstddef>

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"

// Sets the record's selection fields and the `shown` marks of its items, then applies the filters.
// 0; fe::kFilterValueMismatch when a named property or group marks nothing or a filter does not
// match; fe::kInvalidParameterName when a filter names a property the record does not hold.
// The record is printed whatever the result: its filterMatched tells the printer.
StatusCode apply_property_selection(const ParsedCommand& command, ResultRecordArray& records,
                                    std::size_t index);
