#include "commands/verb_table.h"

#include <cstring>

const VerbEntry* find_verb(std::span<const VerbEntry> table, const char* verb) {
  for (const VerbEntry& entry : table) {
    if (std::strcmp(entry.verb, verb) == 0) return &entry;
  }
  return nullptr;
}
