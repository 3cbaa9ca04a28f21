/*
 * Interprets the rule language of the parameter table. check_rule takes the kind word off the
 * rule, normalises the value and passes the remaining arguments to the checker for that kind. The
 * value buffer is input and output at once: lower-casing and the number of a matched pair are
 * written into it, so a caller must use its content after the check.
 */
#include "cli/param_rules.h"

#include <cstring>
#include <string_view>

#include "cli/target_ids.h"

namespace {

// "lo-hi": true when `value` lies within; an empty range accepts every value.
bool within_range(std::uint32_t value, std::string_view range) {
  if (range.empty()) return true;
  FieldCursor bounds(range);
  std::uint32_t lo = 0;
  std::uint32_t hi = 0;
  parse_decimal(bounds.next('-'), lo);
  parse_decimal(bounds.rest(), hi);
  // Both bounds belong to the range: 2-255 accepts 2 and 255.
  return lo <= value && value <= hi;
}

// Replaces the value with the number of the pair "text=number" whose text it equals.
bool match_pair(std::span<char, kTextSize> value, std::string_view pair) {
  FieldCursor parts(pair);
  if (parts.next('=') != value.data()) return false;
  // With the pair none=255 the value none becomes 255, which is the text the caller goes on to
  // store.
  copy_text(value, parts.rest());
  return true;
}

// The comparison is exact and the value arrives in lower case, so the words in the table must be
// lower case too.
StatusCode check_words(std::string_view value, FieldCursor words) {
  while (!words.done()) {
    if (words.next('|') == value) return fe::kSuccess;
  }
  return fe::kInvalidParameterValue;
}

StatusCode check_range(const char* value, std::string_view range) {
  std::uint32_t number = 0;
  return parse_decimal(value, number) && within_range(number, range) ? fe::kSuccess
                                                                     : fe::kInvalidParameterValue;
}

StatusCode check_pairs(std::span<char, kTextSize> value, FieldCursor pairs) {
  while (!pairs.done()) {
    if (match_pair(value, pairs.next('|'))) return fe::kSuccess;
  }
  return fe::kInvalidParameterValue;
}

StatusCode check_length(const char* value, std::string_view maximum) {
  if (maximum.empty()) return fe::kSuccess;
  std::uint32_t limit = 0;
  parse_decimal(maximum, limit);
  // The limit itself is allowed: L|20| passes 20 characters and refuses 21. An empty maximum sets
  // no limit.
  return std::strlen(value) > limit ? fe::kInvalidParameterLength : fe::kSuccess;
}

// A number beyond its 16 bits would spill into the other half: 0-65537 would be read back as
// another disk.
StatusCode check_composite_id_or_all(const char* value) {
  // Only the success of the parse counts; the id is dropped and the value stays text.
  std::uint32_t id = 0;
  return parse_disk_id(value, id) || std::string_view(value) == "all" ? fe::kSuccess
                                                                      : fe::kInvalidParameterValue;
}

StatusCode check_range_or_pair(std::span<char, kTextSize> value, FieldCursor arguments) {
  const std::string_view range = arguments.next('|');
  // A number is judged by the range alone: under REV|0-7|none=255| a typed 255 is refused,
  // although none is stored as 255.
  if (is_number(value.data())) return check_range(value.data(), range);
  return match_pair(value, arguments.next('|')) ? fe::kSuccess : fe::kInvalidParameterValue;
}

}  // namespace

StatusCode check_rule(std::span<char, kTextSize> value, const char* rule) {
  // Returns before the lower-casing and the empty-value test, so a parameter without a rule keeps
  // its case and may be empty.
  if (*rule == '\0') return fe::kSuccess;
  FieldCursor arguments(rule);
  const std::string_view kind = arguments.next('|');
  if (kind != "LNV") {
    to_lower(value.data());
    if (value[0] == '\0') return fe::kInvalidParameterValue;
  }
  if (kind == "V") return check_words(value.data(), arguments);
  if (kind == "R") return check_range(value.data(), arguments.next('|'));
  if (kind == "EV") return check_pairs(value, arguments);
  if (kind == "L" || kind == "LNV") return check_length(value.data(), arguments.next('|'));
  if (kind == "FCID") return check_composite_id_or_all(value.data());
  if (kind == "REV") return check_range_or_pair(value, arguments);
  if (kind == "F") return fe::kSuccess;
  return fe::kInvalidParameterValue;
}
