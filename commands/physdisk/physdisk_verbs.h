// The verbs of commands on physical disk targets (ctlr#/pdisk#-# and the '*' forms): each has an
// execute routine, run inside the library session with gControllerList filled, and a format
// routine that fills the result records.
#pragma once

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"

StatusCode executeDiskDrvCmdShow(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatDiskDrvCmdShow(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeDiskDrvCmdRebuild(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatDiskDrvCmdRebuild(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeDiskDrvCmdLocate(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatDiskDrvCmdLocate(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeDiskDrvCmdUpdate(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatDiskDrvCmdUpdate(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeDiskDrvCmdScsipassthru(ParsedCommand& command, ResultRecordArray& records);
StatusCode executeDiskDrvCmdAtapassthru(ParsedCommand& command, ResultRecordArray& records);
StatusCode formatDiskDrvCmdPassthru(ParsedCommand& command, ResultRecordArray& records);
