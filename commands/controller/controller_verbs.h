// The verbs of commands on a controller target: each has an execute routine, run inside the
// library session with gControllerList filled, and a format routine that fills the result records.
#pragma once

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"
#include "commands/target_handlers.h"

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

struct ControllerVerb {
  const char* verb;
  HandlerStep execute;  // null where the verb has no execute routine of its own
  HandlerStep format;
};

// The verb's routines, or null for a verb without them (the command is not supported).
const ControllerVerb* find_controller_verb(const char* verb);
