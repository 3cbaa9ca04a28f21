/*
 * Formats log text from a LocalTime: one bounded, newline-terminated line, and a time-stamped path
 * derived from a log's own path.
 */
#include <cstdio>

#include "platform/internal/log_line.h"

namespace platform {

std::string ComposeLogLine(const LocalTime& time, std::string_view clientName,
                           std::uint32_t threadId, std::string_view text) {
  char date[64];
  std::snprintf(date, sizeof date, "%d/%d/%d  %d:%d:%d[", time.month, time.day, time.year,
                time.hour, time.minute, time.second);
  char thread[16];
  std::snprintf(thread, sizeof thread, "%04u]  ", threadId);
  constexpr std::size_t kNameWidth = 10;
  std::string line(date);
  line.append(clientName);
  // A name of 4 characters gets 6 dashes; one of 10 or more is kept whole and pushes the rest
  // right.
  if (clientName.size() < kNameWidth) line.append(kNameWidth - clientName.size(), '-');
  line.append(thread);
  line.append(text);
  // Cutting before the newline is added keeps the line terminated, so the result may hold
  // kLogLineMax + 1 characters.
  if (line.size() > kLogLineMax) line.resize(kLogLineMax);
  line.push_back('\n');
  return line;
}

std::string RolledOverLogPath(std::string_view logPath, const LocalTime& time) {
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "_%d_%d_%d %d.%d.%d.log", time.month, time.day, time.year,
                time.hour, time.minute, time.second);
  // Drops the last four characters unchecked, so "a.log" becomes "a" plus the stamp; a shorter
  // path leaves the stamp alone.
  std::string path(logPath.substr(0, logPath.size() >= 4 ? logPath.size() - 4 : 0));
  path.append(stamp);
  return path;
}

}  // namespace platform
