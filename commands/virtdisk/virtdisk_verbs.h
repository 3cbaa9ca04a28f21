// The verbs of commands on a virtual disk target and their execute and format routines.
#pragma once

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"
#include "commands/verb_table.h"

StatusCode executeVdCmdShow(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatVdCmdShow(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeVdCmdCreate(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatDiskCmdCreate(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeVdCmdDelete(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatVdCmdDelete(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeVdCmdResync(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatVdCmdResync(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeDiskCmdLocate(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatVdCmdLocate(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeDiskCmdSet(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatDiskCmdSet(ParsedCommand& command, ResultRecordArray& records);

// The verb's routines, or null for a verb virtual disks do not have (not supported).
const VerbEntry* find_virtdisk_verb(const char* verb);
