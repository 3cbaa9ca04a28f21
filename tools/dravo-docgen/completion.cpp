/*
 * Turns the command grammar and the parameter table into a bash completion script, returned as one
 * string. The verbs are collected from the first field of each grammar row; for each verb its rows
 * are merged into options, targets, parameters and value words, which become one branch of a shell
 * case statement. The fixed shell code around those branches picks the list that fits the word at
 * the cursor: verb, value, target or a mix of the rest. Sets keep the lists sorted and free of
 * duplicates, so the same tables give the same script.
 */
#include "tools/dravo-docgen/completion.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "cli/grammar.h"
#include "cli/param_rules.h"

namespace {

// An empty field between two bars is kept, but a bar at the end adds none: "a||b|" gives "a", ""
// and "b". Empty text gives no fields at all, so callers check before using the first one. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> fields;
  while (!text.empty()) {
    const std::size_t bar = text.find('|');
    fields.push_back(text.substr(0, bar));
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  return fields;
}

// The words a value may be: the alternatives of a V| or EV| rule ("auto=1" offers "auto").
std::vector<std::string> rule_words(std::string_view rule) {
  std::vector<std::string> words;
  const std::vector<std::string_view> fields = split_fields(rule);
  if (fields.empty() || (fields[0] != "V" && fields[0] != "EV")) return words;
  // Field 0 is the kind of rule, so the words start at 1. An alternative without '=' is kept
  // whole, because a failed find makes substr take everything. Other kinds of rule return no
  // words, and their parameter is then offered without values.
  for (std::size_t i = 1; i < fields.size(); ++i) {
    if (!fields[i].empty()) words.emplace_back(fields[i].substr(0, fields[i].find('=')));
  }
  return words;
}

struct VerbWords {
  std::set<std::string> options;
  std::set<std::string> targets;
  std::set<std::string> params;                             // "name="
  // A parameter found in several rows of the verb is listed several times. In the script's case
  // statement the first matching entry wins.
  std::vector<std::pair<std::string, std::string>> values;  // name, words
};

// Every grammar row of `verb` together: a verb whose rows take different targets offers them all.
VerbWords words_of(std::string_view verb) {
  VerbWords words;
  for (const char* row : gCommandGrammar) {
    const std::vector<std::string_view> fields = split_fields(row);
    if (fields.empty() || fields[0] != verb) continue;
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const std::string_view field = fields[i];
      if (field.empty()) continue;
      // The named fields have to be recognised before the last branch, which takes what is left
      // for a number; std::stoi throws on a field with no leading digits.
      if (field.starts_with("OPT")) {
        for (const std::string_view token : split_fields(option_set_tokens(field))) {
          if (token.starts_with("-")) words.options.emplace(token);
        }
      } else if (field == "CTLR") {
        words.targets.insert("ctlr");
      } else if (field == "PD") {
        words.targets.insert("ctlr/pdisk");
      } else if (field == "VD") {
        words.targets.insert("ctlr/vdisk");
      } else if (field != "PROPS") {
        // "M12", "O12" and "12" all lead to row 12 of the parameter table. The letter makes no
        // difference to what is offered.
        const std::string_view digits =
            field.front() == 'M' || field.front() == 'O' ? field.substr(1) : field;
        const std::size_t id = static_cast<std::size_t>(std::stoi(std::string(digits)));
        // A number past the table is skipped, since the lookup below has no bounds check of its
        // own.
        if (id >= kParamRowCount) continue;
        const ParamRow& param = gParamTable[id];
        words.params.insert(std::string(param.name) + "=");
        std::string joined;
        for (const std::string& word : rule_words(param.rule)) joined += word + " ";
        if (!joined.empty()) {
          // Drops the blank after the last word. Parameters with no fixed words add no entry and
          // so get no branch in the script.
          joined.pop_back();
          words.values.emplace_back(param.name, joined);
        }
      }
    }
  }
  return words;
}

std::string join(const std::set<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

std::string render_bash_completion() {
  std::set<std::string> verbs;
  // Needs rows that are not empty, because an empty one has no first field. Several rows with the
  // same verb leave one entry.
  for (const char* row : gCommandGrammar) verbs.emplace(split_fields(row)[0]);

  // The script cuts the line at the cursor and takes what follows the last blank as "word".
  // COMP_WORDS may have been split at '=', so "cur" can be just "o" where "word" is "auto=o" and
  // still holds the parameter's name.
  std::string script =
      "# bash completion for dravo, generated from its command grammar.\n"
      "_dravo() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} verb=${COMP_WORDS[1]} line=${COMP_LINE:0:COMP_POINT}\n"
      "  local word=${line##*[[:space:]]}\n"
      "  COMPREPLY=()\n"
      "  if ((COMP_CWORD == 1)); then\n"
      "    COMPREPLY=($(compgen -W \"" +
      join(verbs) +
      "\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  local options= targets= params= values=\n"
      "  case $verb in\n";
  for (const std::string& verb : verbs) {
    const VerbWords words = words_of(verb);
    script += "    " + verb + ")\n";
    script += "      options=\"" + join(words.options) + "\" targets=\"" + join(words.targets) +
              "\" params=\"" + join(words.params) + "\"\n";
    if (!words.values.empty()) {
      script += "      case ${word%%=*} in\n";
      for (const auto& [name, list] : words.values) {
        script += "        " + name + ") values=\"" + list + "\" ;;\n";
      }
      script += "      esac\n";
    }
    script += "      ;;\n";
  }
  // With '=' among the word breaks bash replaces only the part after it, so the prefix is emptied;
  // otherwise "name=" must be repeated in the reply. For "ctlr0/" the target "ctlr/pdisk" becomes
  // "ctlr0/pdisk". The backslashes in targetWords survive the double quotes and are removed by
  // compgen, which offers ctlr'*' with its quotes. After a reply ending in '=' nospace keeps the
  // cursor there, ready for the value.
  script +=
      "    *) return ;;\n"
      "  esac\n"
      // A value: bash splits the word at '=' when '=' is one of its word breaks.
      "  if [[ $word == *=* ]]; then\n"
      "    local prefix=${word%%=*}=\n"
      "    [[ $COMP_WORDBREAKS == *=* ]] && prefix=\n"
      "    COMPREPLY=($(compgen -P \"$prefix\" -W \"$values\" -- \"${word#*=}\"))\n"
      "    return\n"
      "  fi\n"
      // A target: after 'ctlr<#>/' offer the object kinds the verb takes.
      "  if [[ $word == ctlr*/* ]]; then\n"
      "    local kinds= target\n"
      "    for target in $targets; do [[ $target == */* ]] && kinds+=\" "
      "${word%%/*}/${target#*/}\"; done\n"
      "    COMPREPLY=($(compgen -W \"$kinds\" -- \"$word\"))\n"
      "    return\n"
      "  fi\n"
      "  local targetWords=\n"
      "  [[ -n $targets ]] && targetWords=\"ctlr ctlr\\'*\\'\"\n"
      "  COMPREPLY=($(compgen -W \"$options $targetWords $params\" -- \"$cur\"))\n"
      "  [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null\n"
      "}\n"
      "complete -F _dravo dravo\n";
  return script;
}
