// The handler triple of a run: validate, execute and format, chosen by the target kind.
#pragma once

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"

using HandlerStep = StatusCode (*)(ParsedCommand& command, ResultRecordArray& records);

struct HandlerTriple {
  HandlerStep validate;
  HandlerStep execute;
  HandlerStep format;
};

extern HandlerTriple gHandlers;

// Sets gHandlers from gParsedCommand.targetKind; a kind without handlers leaves them unset.
// Always returns 0.
StatusCode select_handlers();
