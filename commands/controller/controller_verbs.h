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

// assignspare, unassignspare (one format routine) and reclaimpd
StatusCode executeCtlrCmdAssignSpare(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeCtlrCmdUnAssignSpare(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdHotSpare(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeCtlrCmdClrReclaimPd(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdReclaimPd(ParsedCommand& command, ResultRecordArray& records);
// set, resetdefault, clearcfg, disabletasks, update
StatusCode executeCtlrCmdSet(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdSet(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeCtlrCmdResetdefault(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdResetdefault(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeCtlrCmdClrConfig(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdClrConfig(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeCtlrCmdDisableTasks(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdDisableTasks(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeCtlrCmdUpdate(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdUpdate(ParsedCommand& command, ResultRecordArray& records);
// dumplog
StatusCode executeCtlrCmdDumplog(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatCtlrCmdDumplog(ParsedCommand& command, ResultRecordArray& records);

// The verb's routines, or null for a verb without them (the command is not supported).
const VerbEntry* find_controller_verb(const char* verb);
