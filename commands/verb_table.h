// The verbs of one target kind: each has an execute routine, run inside the library session with
// gControllerList filled, and a format routine that fills the result records. A handler keeps its
// verbs in one constexpr table of these and finds a command's verb with find_verb.
#pragma once

#include <span>

#include "commands/target_handlers.h"

struct VerbEntry {
  const char* verb;
  HandlerStep execute;  // null where the verb has no execute routine of its own
  HandlerStep format;
};

// The table's entry for `verb`, or null when the target kind has no such verb (the command is
// not supported).
const VerbEntry* find_verb(std::span<const VerbEntry> table, const char* verb);
