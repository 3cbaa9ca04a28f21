// The parameter table and the rule language that checks parameter and filter values.
//
// A rule is a kind word and its arguments, each followed by "|":
//   V|w1|w2|       one of the words             R|lo-hi|        digits within lo..hi
//   EV|t=n|...|    one of the texts, stored as its number
//   L|max|         at most max characters       LNV|max|        the same, may be empty, keeps case
//   FCID|#-#|all|  a CompositePdId text or all  REV|lo-hi|t=n|  digits within lo..hi, or the text
//   F|             file names: never checked
// An empty rule accepts everything; an unknown kind refuses everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cli/status_codes.h"
#include "cli/text_helpers.h"

struct ParamRow {
  std::uint8_t id;  // equals the row's position
  const char* name;
  const char* defaultValue;
  const char* type;  // "NUM", "STR", "CSV" or ""
  const char* rule;
};

inline constexpr std::size_t kParamRowCount = 28;
// Grammar rows name parameters by id; a name is looked up only among the ids of its own row, so
// two rows may share a name (file, bootvirtualdisk).
inline constexpr ParamRow gParamTable[kParamRowCount] = {
    {0, "create", "", "", ""},
    {1, "raid", "0", "NUM", "V|1|5|"},
    {2, "pdlist", "all", "CSV", "FCID|#-#|all|"},
    {3, "size", "", "NUM", ""},
    {4, "vdname", "", "STR", "LNV|16|"},
    {5, "stripesize", "128", "NUM", "V|4|8|16|32|64|128|256|512|1024|"},
    {6, "vdinit", "yes", "STR", "V|yes|no|"},
    {7, "spinupdelay", "", "NUM", "R|2-255|"},
    {8, "spinupdiskcount", "", "NUM", "R|0-239|"},
    {9, "cachemode", "", "STR", "V|enable|disable|"},
    {10, "copyback", "", "STR", "V|enable|disable|"},
    {11, "defaultpriority", "", "STR", "V|high|medium|low|"},
    {12, "rebuildcache", "", "STR", "V|enable|disable|"},
    {13, "rebuildmode", "", "STR", "EV|auto=1|manual=0|"},
    {14, "time", "", "STR", ""},
    {15, "file", "dravo_log", "STR", "F|"},
    {16, "type", "event", "STR", "V|badblock|event|"},
    {17, "starttime", "EPOCHTIME", "STR", "L|20|"},
    {18, "stoptime", "CURRTIME", "STR", "L|20|"},
    {19, "file", "", "STR", ""},
    {20, "op", "start", "STR", "V|start|stop|"},
    {21, "cdb", "", "STR", "L|32|"},
    {22, "mode", "", "STR", "V|read|write|"},
    {23, "fis", "", "STR", "L|40|"},
    {24, "optionrom", "", "STR", "V|enable|disable|"},
    {25, "inputoptionrom", "", "STR", "V|enable|disable|"},
    {26, "bootvirtualdisk", "", "STR", "REV|0-7|none=255|"},
    {27, "bootvirtualdisk", "", "STR", "V|yes|no|"},
};

consteval bool param_ids_equal_positions() {
  for (std::size_t i = 0; i < kParamRowCount; ++i) {
    if (gParamTable[i].id != i) return false;
  }
  return true;
}
static_assert(param_ids_equal_positions());

// Checks `value` against `rule`. Except for LNV the value is lower-cased first; EV and REV replace
// it with the number of the matching pair.
StatusCode check_rule(std::span<char, kTextSize> value, const char* rule);
