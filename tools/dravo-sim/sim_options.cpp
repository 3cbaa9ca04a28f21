#include "tools/dravo-sim/sim_options.h"

#include <algorithm>
#include <charconv>

#include "kadlib/kadlib.h"

namespace dravo::sim {
namespace {

bool ParseNumber(std::string_view text, std::uint32_t* value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  const char* end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, *value, base);
  return !text.empty() && error == std::errc() && next == end;
}

bool ParseIndex(std::string_view text, std::int32_t* index) {
  std::uint32_t value = 0;
  if (!ParseNumber(text, &value) || value >= static_cast<std::uint32_t>(kad::kApiIndexCount)) {
    return false;
  }
  *index = static_cast<std::int32_t>(value);
  return true;
}

bool ParseIndexValue(std::string_view text, IndexValue* pair) {
  const std::size_t equals = text.find('=');
  return equals != std::string_view::npos && ParseIndex(text.substr(0, equals), &pair->index) &&
         ParseNumber(text.substr(equals + 1), &pair->value);
}

}  // namespace

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* options,
                     std::string* error) {
  *options = SimOptions{};
  if (args.empty() || args[0] != "serve") {
    *error = "the command is serve";
    return false;
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--bad-ack") {
      options->badAck = true;
    } else if (arg == "--no-ack") {
      options->noAck = true;
    } else if (arg == "--code" || arg == "--short") {
      IndexValue pair{};
      if (!hasValue || !ParseIndexValue(args[++i], &pair)) {
        *error = arg + " takes INDEX=NUMBER, INDEX below 60";
        return false;
      }
      (arg == "--code" ? options->codes : options->shortAnswers).push_back(pair);
    } else if (arg == "--bad-signature") {
      std::int32_t index = 0;
      if (!hasValue || !ParseIndex(args[++i], &index)) {
        *error = arg + " takes an INDEX below 60";
        return false;
      }
      options->badSignatures.push_back(index);
    } else if (arg.starts_with("--") || !options->dir.empty()) {
      *error = "unknown argument " + arg;
      return false;
    } else {
      options->dir = arg;
    }
  }
  return true;
}

const std::uint32_t* OptionFor(const std::vector<IndexValue>& values, std::int32_t index) {
  const auto found = std::find_if(values.begin(), values.end(),
                                  [index](const IndexValue& pair) { return pair.index == index; });
  return found != values.end() ? &found->value : nullptr;
}

}  // namespace dravo::sim
