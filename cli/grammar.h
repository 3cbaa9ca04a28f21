// The command grammar: one row per command form, "verb|option set|target kind|parameters...|".
// The rows of one verb are tried first to last, so their order is part of the grammar.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr std::size_t kOptionSetCount = 3;
inline constexpr std::size_t kGrammarRowCount = 25;

extern const char* const gOptionSets[kOptionSetCount];
extern const char* const gCommandGrammar[kGrammarRowCount];

// The index of the first row at or after `first` whose verb equals `verb`, or kGrammarRowCount.
std::size_t find_grammar_row(const char* verb, std::size_t first);
// The option tokens of the set named `name` ("-e|-examine|...|"); "" for an unknown set.
const char* option_set_tokens(std::string_view name);
