#include "cli/parser.h"

#include <cstring>
#include <span>
#include <string_view>

#include "cli/grammar.h"
#include "cli/help_texts.h"
#include "cli/option_flags.h"
#include "cli/param_check.h"
#include "cli/parsed_command.h"
#include "cli/property_terms.h"
#include "cli/target_ids.h"
#include "cli/text_helpers.h"

// The stages hand the line on to each other: parse_command -> parse_options -> parse_target ->
// parse_params -> parse_complete; a fault anywhere returns its code at once.
namespace {

struct ParserState {
  int argc;
  const char* const* argv;
  int next;            // the argument to look at
  int targetArgument;  // where the target stands, for trying the verb's next row
  std::size_t row;
  std::string_view rowFields;  // the row after its verb, from the option set name on
  std::string_view options;    // the option tokens of the row's option set
  bool needsTarget;
};

bool display_given() { return (gParsedCommand.optionFlags & kOptionDisplay) != 0; }

std::string_view fields_after_verb(std::size_t row) {
  const std::string_view text = gCommandGrammar[row];
  return text.substr(text.find('|') + 1);
}

std::int32_t target_kind_of(std::string_view name) {
  if (name == "CTLR") return kTargetController;
  if (name == "PD") return kTargetPhysicalDisk;
  if (name == "VD") return kTargetVirtualDisk;
  return -1;
}

bool is_one_of(const char* verb, std::span<const char* const> verbs) {
  for (const char* candidate : verbs) {
    if (std::strcmp(verb, candidate) == 0) return true;
  }
  return false;
}

// The star forms are refused where a command works on one object only.
StatusCode parse_complete() {
  static constexpr const char* kOneControllerVerbs[] = {"reclaimpd", "clearcfg",     "disabletasks",
                                                        "create",    "resync",       "locate",
                                                        "rebuild",   "scsipassthru", "atapassthru"};
  static constexpr const char* kOneDiskVerbs[] = {"locate", "scsipassthru", "atapassthru"};
  const ParsedCommand& command = gParsedCommand;
  const bool setOnVirtualDisk =
      std::strcmp(command.verb, "set") == 0 && command.targetKind == kTargetVirtualDisk;
  if (command.controllerId == kAllObjects &&
      (setOnVirtualDisk || is_one_of(command.verb, kOneControllerVerbs))) {
    return fe::kStarTargetRefused;
  }
  if (command.targetId == kAllObjects &&
      (setOnVirtualDisk || is_one_of(command.verb, kOneDiskVerbs))) {
    return fe::kStarTargetRefused;
  }
  return fe::kSuccess;
}

// One name=value argument. Names and values are case-insensitive, except that file paths and
// virtual disk names keep their case (and so their names must be typed in lower case).
StatusCode take_parameter(const char* argument, ParamSpec& spec) {
  if (std::strchr(argument, '=') == nullptr) return fe::kMissingEqualsSign;
  char text[kTextSize];
  copy_text(text, argument);
  char name[kFieldSize];
  split_token(text, name, '=');
  to_lower(name);
  if (std::strcmp(name, "file") != 0 && std::strcmp(name, "vdname") != 0) to_lower(text);
  return check_parameter(text, spec, gParsedCommand);
}

StatusCode parse_params(ParserState& state, std::string_view specFields) {
  ParsedCommand& command = gParsedCommand;
  StatusCode code = fe::kSuccess;
  ParamSpec spec = ParamSpec::from_fields(specFields);
  if (state.next < state.argc) {
    if (FieldCursor(specFields).next('|') == "PROPS") {
      const std::span<const char* const> terms(state.argv + state.next,
                                               static_cast<std::size_t>(state.argc - state.next));
      code = collect_target_terms(command, terms);
      if (code != fe::kSuccess) return code;
      // Properties named after the target replace the -display list.
      if (command.propertyCount > 0) {
        command.displayProperties[0] = '\0';
      } else if (display_given()) {
        code = resolve_display_list(command);
        if (code != fe::kSuccess) return code;
      }
      return parse_complete();
    }
    if (spec.empty()) return fe::kExcessArguments;
    for (; state.next < state.argc; ++state.next) {
      if (spec.empty()) return fe::kExcessParameters;
      code = take_parameter(state.argv[state.next], spec);
      if (code != fe::kSuccess) return code;
    }
  }
  if (display_given()) {
    code = resolve_display_list(command);
    return code != fe::kSuccess ? code : parse_complete();
  }
  if (spec.has_pending('M')) return fe::kMandatoryParameterMissing;
  if (!spec.has_pending('O')) {
    code = fill_defaults(spec, command);
    if (code != fe::kSuccess) return code;
  }
  return parse_complete();
}

StatusCode parse_target(ParserState& state);

// The target does not fit this row: try the verb's next row on the same argument.
StatusCode fall_back(ParserState& state) {
  const std::size_t next = find_grammar_row(gParsedCommand.verb, state.row + 1);
  if (next == kGrammarRowCount) return fe::kInvalidTargetId;
  state.row = next;
  state.rowFields = fields_after_verb(next);
  state.next = state.targetArgument;
  return parse_target(state);
}

StatusCode parse_target(ParserState& state) {
  ParsedCommand& command = gParsedCommand;
  FieldCursor fields(state.rowFields);
  fields.next('|');  // the option set
  if (fields.done()) return fe::kExcessArguments;
  command.targetKind = target_kind_of(fields.next('|'));
  const std::string_view specFields = fields.rest();

  state.targetArgument = state.next;
  const char* argument = state.argv[state.next++];
  // A controller part cut to the field size could read as another id.
  if (field_length(argument, '/') >= kFieldSize) return fe::kCommandTooLong;
  char controllerPart[kFieldSize];
  char subTarget[kTextSize];
  copy_text(subTarget, split_token(argument, controllerPart, '/'));

  if (std::strncmp(controllerPart, "ctlr", 4) != 0) return fe::kInvalidCommandTarget;
  const char* controllerIdText = controllerPart + 4;
  StatusCode code = fe::kSuccess;
  if (is_star_id(controllerIdText)) {
    command.controllerId = kAllObjects;
  } else {
    code = check_target_id(kTargetController, command.verb, controllerIdText, command.controllerId);
    if (code != fe::kSuccess) return code;
  }

  if (command.targetKind == kTargetController) {
    if (subTarget[0] != '\0') return fall_back(state);
    if (std::strchr(argument, '/') != nullptr) return fe::kInvalidTargetId;
    return parse_params(state, specFields);
  }
  if (subTarget[0] == '\0') return fe::kIncorrectCommandTarget;
  const char* keyword = command.targetKind == kTargetPhysicalDisk ? "pdisk" : "vdisk";
  if (std::strncmp(subTarget, keyword, 5) != 0) return fall_back(state);
  const char* idText = subTarget + 5;
  if (is_star_id(idText)) {
    command.targetId = kAllObjects;
  } else {
    code = check_target_id(command.targetKind, command.verb, idText, command.targetId);
    if (code != fe::kSuccess) return code;
  }
  return parse_params(state, specFields);
}

// properties='(a,b)' as typed, or properties=(a,b) as POSIX shells and PowerShell pass it on.
StatusCode store_display_properties(std::string_view value) {
  std::string_view list;
  if (value.starts_with("'('")) {
    if (value.size() < 7 || !value.ends_with("')'")) return fe::kPropertiesOptionUsage;
    list = value.substr(3, value.size() - 6);
  } else if (value.starts_with("(")) {
    if (value.size() < 3 || !value.ends_with(")")) return fe::kPropertiesOptionUsage;
    list = value.substr(1, value.size() - 2);
  } else {
    return fe::kPropertiesOptionUsage;
  }
  if (list.empty() || list.back() == ',') return fe::kInvalidPropertyName;
  copy_text(gParsedCommand.displayProperties, list);
  return fe::kSuccess;
}

// The argument after -d/-display: `properties`, with or without its list, is taken; anything
// else is left for the next round.
StatusCode take_display_list(ParserState& state) {
  const std::string_view argument = state.argv[state.next];
  if (!argument.empty() && argument.back() == '=') return fe::kInvalidCommandOption;
  FieldCursor parts(argument);
  if (parts.next('=') != "properties") return fe::kSuccess;
  if (argument.find('=') != std::string_view::npos) {
    const StatusCode code = store_display_properties(parts.rest());
    if (code != fe::kSuccess) return code;
  }
  ++state.next;
  return fe::kSuccess;
}

// The option token that `argument` equals, or CMD (a verb name) when it equals none; "" when the
// set has no CMD either.
std::string_view match_option(std::string_view options, std::string_view argument) {
  FieldCursor tokens(options);
  while (!tokens.done()) {
    const std::string_view token = tokens.next('|');
    if (token == "CMD" || token == argument) return token;
  }
  return {};
}

StatusCode parse_options(ParserState& state) {
  ParsedCommand& command = gParsedCommand;
  StatusCode code = fe::kSuccess;
  while (state.next < state.argc) {
    const char* argument = state.argv[state.next];
    if (std::strstr(argument, "ctlr") != nullptr) return parse_target(state);
    const std::string_view token = match_option(state.options, argument);
    if (token.empty()) return fe::kInvalidCommandOption;
    ++state.next;
    if (token == "CMD") {
      if (find_grammar_row(argument, 0) == kGrammarRowCount) return fe::kInvalidCommandId;
      if (command.helpVerb[0] != '\0') return fe::kExcessParameters;
      copy_text(command.helpVerb, argument);
      continue;
    }
    if (!set_option_flag(command.optionFlags, argument)) return fe::kDuplicateOption;
    const std::uint8_t flag = option_flag_of(argument);
    if (flag == kOptionHelp) return print_help();
    // An option that ends the line goes on to the end of the arguments below, where a -display
    // list is resolved as well, so that -e never passes an unknown name in it.
    if (state.next == state.argc) {
      if (state.needsTarget) return fe::kTargetIdNotFound;
      break;
    }
    if (flag == kOptionDisplay) {
      code = take_display_list(state);
      if (code != fe::kSuccess) return code;
    }
  }
  if (state.needsTarget) return fe::kTargetIdNotFound;
  if (display_given()) {
    code = resolve_display_list(command);
    if (code != fe::kSuccess) return code;
  }
  return parse_complete();
}

}  // namespace

StatusCode parse_command(int argc, const char* const* argv) {
  if (argc < 2) return fe::kNoArguments;
  std::memset(&gParsedCommand, 0, sizeof gParsedCommand);
  // Arguments are worked on in buffers of kTextSize characters.
  for (int i = 1; i < argc; ++i) {
    if (std::strlen(argv[i]) >= kTextSize) return fe::kCommandTooLong;
  }

  const std::size_t row = find_grammar_row(argv[1], 0);
  if (row == kGrammarRowCount) return fe::kInvalidCommandId;
  copy_text(gParsedCommand.verb, argv[1]);

  ParserState state{};
  state.argc = argc;
  state.argv = argv;
  state.next = 2;
  state.row = row;
  state.rowFields = fields_after_verb(row);
  FieldCursor fields(state.rowFields);
  state.options = option_set_tokens(fields.next('|'));
  state.needsTarget = !fields.done();
  return parse_options(state);
}
