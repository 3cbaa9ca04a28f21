// The command options and their bits in ParsedCommand::optionFlags.
#pragma once

#include <cstdint>

// The bit of an option spelling (-h, -help, -e, -examine, -d, -display); 0 for any other text.
std::uint8_t option_flag_of(const char* token);
// Sets the bit of `token`. False when it was set already (a duplicate option); any token that is
// not an option spelling changes nothing and succeeds.
bool set_option_flag(std::uint8_t& flags, const char* token);
// True when the bit of `spelling` (either of its two forms) is set.
bool option_flag_is_set(std::uint8_t flags, const char* spelling);
