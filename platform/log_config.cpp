// The log configuration file: exactly five lines, each "label=value"; a line is cut at every
// "=" (empty pieces skipped), it has a value when it yields two pieces or more, and its value is
// the last piece. Keywords compare case-sensitively, nothing is trimmed.
#include <cstdio>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/internal/log_control.h"
#include "platform/file.h"

namespace platform {
namespace {

constexpr std::size_t kMaxLineLength = 511;

// Room for a line of the longest length and the carriage return that ends it in a file written
// on Windows and read on POSIX.
using LineBuffer = char[kMaxLineLength + 1];

// One line without its end; a missing line reads as empty. False when it is too long.
bool ReadLine(std::FILE* file, LineBuffer& line, std::string_view& text) {
  std::size_t length = 0;
  for (int c = std::getc(file); c != EOF && c != '\n'; c = std::getc(file)) {
    if (length == sizeof line) return false;
    line[length++] = static_cast<char>(c);
  }
  // The carriage return is no part of the line, so it does not count against its length.
  if (length > 0 && line[length - 1] == '\r') --length;
  if (length > kMaxLineLength) return false;
  text = std::string_view(line, length);
  return true;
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

bool ReadLogConfig(const char* path, LogControl& control) {
  File file(std::fopen(path, "r"));
  if (file == nullptr) return false;
  LineBuffer buffers[5];
  Value values[5];
  for (int i = 0; i < 5; ++i) {
    std::string_view line;
    if (!ReadLine(file.get(), buffers[i], line)) return false;
    values[i] = ValueOf(line);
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

}  // namespace platform
