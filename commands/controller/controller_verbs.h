// The verbs of commands on a controller target and their execute and format routines.
#pragma once

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"
#include "commands/verb_table.h"

// show
StatusCode executeCtlrCmdShow(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdShow(ParsedCommand& command, ResultRecordArray& records);
// showversion, and its form without a library session (verb "showversion_nc")
StatusCode executeShowVersion(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatShowVersion(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeShowCliVersion(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatShowCliVersion(ParsedCommand& command, ResultRecordArray& records);
// showtask
StatusCode executeCtlrCmdShowTask(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdShowtask(ParsedCommand& command, ResultRecordArray& records);

// The verb's routines, or null for a verb without them (the command is not supported).
const VerbEntry* find_controller_verb(const char* verb);
