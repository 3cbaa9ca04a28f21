/*
 * Maps both spellings of an option to one bit, so the short and the long form count as the same
 * option when a duplicate is sought or a flag is queried.
 */
#include "cli/option_flags.h"

#include <string_view>

#include "cli/parsed_command.h"

namespace {

struct OptionSpelling {
  std::string_view shortForm;
  std::string_view longForm;
  std::uint8_t flag;
};

constexpr OptionSpelling kOptionSpellings[] = {
    {"-h", "-help", kOptionHelp},
    {"-e", "-examine", kOptionExamine},
    {"-d", "-display", kOptionDisplay},
};

}  // namespace

std::uint8_t option_flag_of(const char* token) {
  const std::string_view text = token;
  for (const OptionSpelling& option : kOptionSpellings) {
    if (text == option.shortForm || text == option.longForm) return option.flag;
  }
  return 0;
}

bool set_option_flag(std::uint8_t& flags, const char* token) {
  const std::uint8_t flag = option_flag_of(token);
  // Text that is no option gives 0, which passes this test and then sets nothing; -d after
  // -display finds 0x04 already set and fails.
  if ((flags & flag) != 0) return false;
  flags |= flag;
  return true;
}

bool option_flag_is_set(std::uint8_t flags, const char* spelling) {
  const std::uint8_t flag = option_flag_of(spelling);
  return flag != 0 && (flags & flag) != 0;
}
