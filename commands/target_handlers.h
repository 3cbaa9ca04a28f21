// The handler triples of the three target kinds: controller, physical disk, virtual disk.
// Each step takes the command and the result records and returns a StatusCode.
#pragma once

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"

// One step of a target's handling; the run calls validate, execute and format in turn.
using HandlerStep = StatusCode (*)(ParsedCommand& command, ResultRecordArray& records);

StatusCode validate_controller(ParsedCommand& command, ResultRecordArray& records);
StatusCode execute_controller(ParsedCommand& command, ResultRecordArray& records);
StatusCode format_controller(ParsedCommand& command, ResultRecordArray& records);

StatusCode validate_physdisk(ParsedCommand& command, ResultRecordArray& records);
StatusCode execute_physdisk(ParsedCommand& command, ResultRecordArray& records);
StatusCode format_physdisk(ParsedCommand& command, ResultRecordArray& records);

StatusCode validate_virtdisk(ParsedCommand& command, ResultRecordArray& records);
StatusCode execute_virtdisk(ParsedCommand& command, ResultRecordArray& records);
StatusCode format_virtdisk(ParsedCommand& command, ResultRecordArray& records);
