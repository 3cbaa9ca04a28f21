// The text of one log line and the name of a rolled-over log file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace platform {

// Lines hold at most this many characters before their newline; longer text is cut.
inline constexpr std::size_t kLogLineMax = 511;

// "M/D/YYYY  h:m:s[" client, hyphens to a width of 10, thread id "%04d", "]  ", text, newline.
// A client name of 10 characters or more gets no hyphens.
std::string ComposeLogLine(const LocalTime& time, std::string_view clientName,
                           std::uint32_t threadId, std::string_view text);

// `logPath` without its last four characters (".log"), the time as "_M_D_YYYY h.m.s" and ".log".
std::string RolledOverLogPath(std::string_view logPath, const LocalTime& time);

}  // namespace platform
