/*
 * Turns the parameter fields of a grammar row into pending entries and ticks them off as arguments
 * arrive. from_fields builds the ParamSpec, check_parameter runs once per argument and consumes
 * the matching entry, and fill_defaults appends the defaults of those left over. The last two
 * write to the command's paramList, which is also the record of names already given, so it must be
 * empty before the first argument.
 */
#include "cli/param_check.h"

#include <cstdio>
#include <cstring>

#include "cli/param_rules.h"
#include "cli/text_helpers.h"

ParamSpec ParamSpec::from_fields(std::string_view fields) {
  ParamSpec spec{};
  FieldCursor cursor(fields);
  while (!cursor.done() && spec.count < kMaxEntries) {
    std::string_view field = cursor.next('|');
    char mark = '\0';
    if (!field.empty() && (field[0] == 'M' || field[0] == 'O')) {
      mark = field[0];
      field.remove_prefix(1);
    }
    std::uint32_t id = 0;
    // An id outside the table is dropped here, because later code indexes gParamTable with
    // entry.id without a further check.
    if (parse_decimal(field, id) && id < kParamRowCount) {
      spec.entries[spec.count++] = {static_cast<std::uint8_t>(id), mark, false};
    }
  }
  return spec;
}

// Consumed entries keep their slot, so this asks whether anything is still pending, not whether
// count is 0.
bool ParamSpec::empty() const {
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries[i].consumed) return false;
  }
  return true;
}

bool ParamSpec::has_pending(char mark) const {
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries[i].consumed && entries[i].mark == mark) return true;
  }
  return false;
}

namespace {

// Appends "name=value|"; the list never grows past its buffer.
StatusCode append_param(ParsedCommand& command, const char* name, const char* value) {
  const std::size_t used = std::strlen(command.paramList);
  const int written = std::snprintf(command.paramList + used, sizeof command.paramList - used,
                                    "%s=%s|", name, value);
  // snprintf returns the length it needed, without the terminator. With 500 bytes used 12 remain:
  // an 11-character entry fits, a 12-character one is refused, and the old end is restored so that
  // no partial entry stays behind.
  if (written < 0 || static_cast<std::size_t>(written) >= sizeof command.paramList - used) {
    command.paramList[used] = '\0';
    return fe::kCommandTooLong;
  }
  return fe::kSuccess;
}

ParamSpec::Entry* find_pending(ParamSpec& spec, const char* name) {
  for (std::size_t i = 0; i < spec.count; ++i) {
    ParamSpec::Entry& entry = spec.entries[i];
    if (!entry.consumed && std::strcmp(gParamTable[entry.id].name, name) == 0) return &entry;
  }
  return nullptr;
}

// Every element of a comma-separated value passes the rule and none repeats a later one.
StatusCode check_list(const char* value, const char* rule) {
  const std::size_t length = std::strlen(value);
  if (length == 0 || value[length - 1] == ',') return fe::kInvalidParameterValue;
  FieldCursor elements(value);
  while (!elements.done()) {
    const std::string_view element = elements.next(',');
    if (element.size() >= kFieldSize) return fe::kCommandTooLong;
    char checked[kTextSize];
    // The rule works on a copy, so its lower-casing does not reach the list that is stored.
    copy_text(checked, element);
    const StatusCode code = check_rule(checked, rule);
    if (code != fe::kSuccess) return code;
    // Looking only ahead is enough: in 0-1,0-2,0-1 the first element meets its repeat in the rest.
    FieldCursor later(elements.rest());
    while (!later.done()) {
      if (later.next(',') == element) return fe::kDuplicateParameterValue;
    }
  }
  return fe::kSuccess;
}

}  // namespace

StatusCode check_parameter(const char* argument, ParamSpec& spec, ParsedCommand& command) {
  // A name cut to the field size matches no parameter, so the cut needs no check of its own.
  char name[kFieldSize];
  char value[kTextSize];
  copy_text(value, split_token(argument, name, '='));

  // This must come before find_pending: the entry of a repeated name is already consumed, and the
  // repeat would be reported as an unknown name.
  if (has_param(command.paramList, name)) return fe::kDuplicateParameter;
  ParamSpec::Entry* entry = find_pending(spec, name);
  if (entry == nullptr) {
    return std::strcmp(command.verb, "set") == 0 ? fe::kPropertyNotSettable
                                                 : fe::kInvalidParameterName;
  }
  // paramList ends every entry with "|": a value holding one would be cut there, and the rest
  // would read as a further entry that no rule has checked (vdname=a|stripesize=7).
  if (std::strchr(value, '|') != nullptr) return fe::kInvalidParameterValue;
  const ParamRow& row = gParamTable[entry->id];
  const std::string_view type = row.type;
  StatusCode code = fe::kSuccess;
  // File values skip check_rule, which would lower-case a path under the F rule.
  if (type == "CSV") {
    code = check_list(value, row.rule);
  } else if (std::strcmp(name, "file") != 0) {
    code = check_rule(value, row.rule);
  }
  if (code != fe::kSuccess) return code;

  entry->consumed = true;
  // The size row has an empty rule, so this is the check that keeps other text out of it.
  if (type == "NUM" && !is_number(value)) return fe::kInvalidParameterValue;
  return append_param(command, name, value);
}

// Defaults are appended as they stand in the table, without a rule check, and an empty one still
// makes an entry: fields 1|2|4| with raid=5 given end as raid=5|pdlist=all|vdname=|.
StatusCode fill_defaults(const ParamSpec& spec, ParsedCommand& command) {
  for (std::size_t i = 0; i < spec.count; ++i) {
    if (spec.entries[i].consumed) continue;
    const ParamRow& row = gParamTable[spec.entries[i].id];
    const StatusCode code = append_param(command, row.name, row.defaultValue);
    if (code != fe::kSuccess) return code;
  }
  return fe::kSuccess;
}
