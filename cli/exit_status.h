// The process exit status of a run, derived from its final status code.
#pragma once

#include "cli/parsed_command.h"
#include "cli/status_codes.h"

// 0 or 1. Finding nothing where everything was asked for (show on all controllers or all disks)
// and no running task are not failures of the run; the printed code stays as it is.
int exit_status_for(StatusCode code, const ParsedCommand& command);
