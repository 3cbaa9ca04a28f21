#include "cli/grammar.h"

#include <string_view>

// CMD in an option set takes one verb of the grammar (the verb of `help`).
constinit const char* const gOptionSets[kOptionSetCount] = {
    "OPT|-e|-examine|-h|-help|",
    "OPT1|-d|-display|-e|-examine|-h|-help|",
    "OPT2|-e|-examine|-h|-help|CMD|",
};

// Target kinds: CTLR, PD, VD. A number is an optional parameter that receives its default, M<n> a
// mandatory one, O<n> an optional one that suppresses all defaults; PROPS takes property terms.
constinit const char* const gCommandGrammar[kGrammarRowCount] = {
    "help|OPT2|",
    "showversion|OPT1|",
    "show|OPT1|CTLR|PROPS|",
    "show|OPT1|VD|PROPS|",
    "show|OPT1|PD|PROPS|",
    "set|OPT|CTLR|9|13|24|25|26|",
    "set|OPT|VD|O4|27|",
    "dumplog|OPT|CTLR|19|16|17|18|",
    "showtask|OPT1|CTLR|PROPS|",
    "update|OPT|CTLR|M19|",
    "update|OPT|PD|M19|",
    "resetdefault|OPT|CTLR|",
    "disabletasks|OPT|CTLR|",
    "reclaimpd|OPT|CTLR|2",
    "clearcfg|OPT|CTLR|",
    "create|OPT|VD|M1|2|4|5|6|",
    "delete|OPT|VD|",
    "resync|OPT|VD|",
    "rebuild|OPT|PD|",
    "locate|OPT|VD|20|",
    "locate|OPT|PD|20|",
    "assignspare|OPT|CTLR|2|",
    "unassignspare|OPT|CTLR|2|",
    "scsipassthru|OPT|PD|M3|M19|M21|M22|",
    "atapassthru|OPT|PD|M3|M19|M22|M23|",
};

namespace {

// The first field of a row or option set.
std::string_view first_field(std::string_view text) { return text.substr(0, text.find('|')); }

}  // namespace

std::size_t find_grammar_row(const char* verb, std::size_t first) {
  for (std::size_t row = first; row < kGrammarRowCount; ++row) {
    if (first_field(gCommandGrammar[row]) == verb) return row;
  }
  return kGrammarRowCount;
}

const char* option_set_tokens(std::string_view name) {
  for (const char* set : gOptionSets) {
    const std::string_view setName = first_field(set);
    if (setName == name) return set + setName.size() + 1;
  }
  return "";
}
