// The handler triple of a run: validate, execute and format, chosen by the target kind.
#pragma once

#include "cli/status_codes.h"
#include "commands/target_handlers.h"

struct HandlerTriple {
  HandlerStep validate;
  HandlerStep execute;
  HandlerStep format;
};

extern HandlerTriple gHandlers;

// Sets gHandlers from gParsedCommand.targetKind; a kind without handlers leaves them unset.
// Always returns 0.
StatusCode select_handlers();
