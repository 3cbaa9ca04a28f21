// The log configuration file: exactly five lines, each "label=value"; a line is cut at every
// "=" (empty pieces skipped), it has a value when it yields two pieces or more, and its value is
// the last piece. Keywords compare case-sensitively, nothing is trimmed.
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "platform/internal/log_control.h"
#include "platform/regular_file.h"

namespace platform {
namespace {

constexpr std::size_t kMaxLineLength = 511;

// The most of the file that is ever read: five lines of the longest length, each with a carriage
// return and a line feed. What follows is never looked at.
constexpr std::size_t kMaxConfigBytes = 5 * (kMaxLineLength + 2);

// One line without its end, taken from the front of `text`; a missing line reads as empty.
// False when it is longer than the longest line. The carriage return that ends a line written on
// Windows and read on POSIX is no part of it, so it does not count against its length.
bool TakeLine(std::string_view& text, std::string_view& line) {
  std::size_t end = text.find('\n');
  line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line.size() <= kMaxLineLength;
}

// Calls `piece` for every non-empty piece of `text` between `separator`s; returns their number.
template <typename Piece>
int ForEachPiece(std::string_view text, char separator, Piece piece) {
  int count = 0;
  while (!text.empty()) {
    std::size_t end = text.find(separator);
    std::string_view part = text.substr(0, end);
    if (!part.empty()) {
      ++count;
      piece(part);
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return count;
}

struct Value {
  bool present;
  std::string_view text;
};

Value ValueOf(std::string_view line) {
  std::string_view last;
  int pieces = ForEachPiece(line, '=', [&](std::string_view part) { last = part; });
  return Value{pieces >= 2, last};
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The integer that `text` begins with, as atoi reads it (0 for text), held to the int32 range.
std::int32_t LeadingInt(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > kLimit) value = kLimit + 1;
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(value > kLimit ? kLimit : value);
}

}  // namespace

bool ParseLogConfig(std::string_view text, LogControl& control) {
  Value values[5];
  for (Value& value : values) {
    std::string_view line;
    if (!TakeLine(text, line)) return false;
    value = ValueOf(line);
  }
  const Value& enabled = values[0];
  const Value& threshold = values[1];
  const Value& levels = values[2];
  const Value& maxSize = values[3];
  const Value& mode = values[4];
  if (!enabled.present || !maxSize.present || !mode.present) return false;

  control.enabled = enabled.text == "ON" ? 1 : enabled.text == "OFF" ? 0 : -1;
  control.levelThreshold = threshold.present ? LeadingInt(threshold.text) : 0;
  control.levelCount = 0;
  if (levels.present) {
    // Entries past the sixth do not fit the list and are ignored.
    ForEachPiece(levels.text, ',', [&](std::string_view part) {
      if (control.levelCount < kLogLevelListSize) {
        control.levelList[control.levelCount++] = LeadingInt(part);
      }
    });
  }
  control.maxSizeMB = LeadingInt(maxSize.text);
  control.appendMode = mode.text == "OVER_WRITE" ? 1 : 0;
  return true;
}

bool ReadLogConfig(const char* path, LogControl& control) {
  File file;
  if (OpenRegularFile(path, FileMode::kRead, &file) != kErrorNone) return false;
  std::string text(kMaxConfigBytes, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  return !std::ferror(file.get()) && ParseLogConfig(text, control);
}

}  // namespace platform
