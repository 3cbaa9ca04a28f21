#include "commands/controller/event_times.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "cli/text_helpers.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace {

constexpr std::size_t kDateLength = 10;
constexpr std::size_t kTimeLength = 8;
constexpr std::size_t kStampLength = 19;
constexpr const char* kEpochText = "01/01/1970 00:00:00";

bool equals_ignoring_case(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

// Three numbers separated by `separator`; the last part is the rest of the text, so a fourth
// separator makes it no number. The parts come from texts of 10 and 8 characters: every number
// fits an int.
bool read_three(std::string_view text, char separator, int (&parts)[3]) {
  FieldCursor cursor(text);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view part = i < 2 ? cursor.next(separator) : cursor.rest();
    std::uint32_t value = 0;
    if (!parse_decimal(part, value)) {
      LogMessage(2, "The The token String %s is not number. Return code:%d",
                 std::string(part).c_str(), fe::kEventLogUnreadable);
      return false;
    }
    parts[i] = static_cast<int>(value);
  }
  return true;
}

std::time_t to_point_in_time(std::tm time) {
  time.tm_isdst = -1;
  return std::mktime(&time);
}

void format_local_time(const platform::LocalTime& now, char (&text)[TimeWindow::kTextSize]) {
  std::snprintf(text, sizeof text, "%.2d/%.2d/%.2d %.2d:%.2d:%.2d", now.month, now.day, now.year,
                now.hour, now.minute, now.second);
}

// A window end given as text, kept as used and parsed. A time the conversion cannot place
// is logged and judged as it converted.
StatusCode read_window_end(const char* text, char (&kept)[TimeWindow::kTextSize],
                           std::time_t& point) {
  copy_text(kept, text);
  std::tm time{};
  if (const StatusCode code = getTimeStamp(kept, time); code != fe::kSuccess) {
    LogMessage(2, "Get time stamp failed. Return code:%d", code);
    return code;
  }
  point = to_point_in_time(time);
  if (point == static_cast<std::time_t>(-1)) {
    LogMessage(2, "Start time value is out of range. strTime:%d Return code:%d", -1,
               fe::kEventLogUnreadable);
  }
  return fe::kSuccess;
}

}  // namespace

bool is_epoch_keyword(const char* text) { return equals_ignoring_case(text, "EPOCHTIME"); }
bool is_current_keyword(const char* text) { return equals_ignoring_case(text, "CURRTIME"); }

StatusCode getTimeStamp(const char* text, std::tm& time) {
  const std::string_view whole = text;
  const std::string_view date = whole.substr(0, whole.find(' '));
  if (date.size() != kDateLength) {
    LogMessage(2, "The length of date value is insufficient. Date: %s. Return code:%d",
               std::string(date).c_str(), fe::kEventLogUnreadable);
    return fe::kEventLogUnreadable;
  }
  std::string clock;
  for (const char c : whole.substr(date.size())) {
    if (c == '\r' || c == '\n') break;
    if (c != ' ') clock.push_back(c);
  }
  if (clock.size() != kTimeLength) {
    LogMessage(2, "The length of time value is insufficient. Time: %s. Return code:%d",
               clock.c_str(), fe::kEventLogUnreadable);
    return fe::kEventLogUnreadable;
  }
  int day[3] = {};
  int hms[3] = {};
  if (!read_three(date, '/', day) || !read_three(clock, ':', hms)) return fe::kEventLogUnreadable;
  time = std::tm{};
  time.tm_mon = day[0] - 1;
  time.tm_mday = day[1];
  time.tm_year = day[2] - 1900;
  time.tm_hour = hms[0];
  time.tm_min = hms[1];
  time.tm_sec = hms[2];
  return fe::kSuccess;
}

StatusCode getRecordTimeStamp(std::string_view record, std::tm& time) {
  const std::size_t bar = record.rfind('|');
  if (bar == std::string_view::npos) return fe::kEventTimeMismatch;
  const std::string stamp(record.substr(bar + 1, kStampLength));
  return getTimeStamp(stamp.c_str(), time);
}

StatusCode open_time_window(const char* start, const char* stop, TimeWindow& window) {
  window = TimeWindow{};
  StatusCode code =
      read_window_end(is_epoch_keyword(start) ? kEpochText : start, window.startText, window.start);
  if (code != fe::kSuccess) return code;
  if (!is_current_keyword(stop)) return read_window_end(stop, window.stopText, window.stop);
  const platform::LocalTime now = platform::CurrentLocalTime();
  format_local_time(now, window.stopText);
  std::tm time{};
  time.tm_year = now.year - 1900;
  time.tm_mon = now.month - 1;
  time.tm_mday = now.day;
  time.tm_hour = now.hour;
  time.tm_min = now.minute;
  time.tm_sec = now.second;
  window.stop = to_point_in_time(time);
  return fe::kSuccess;
}

StatusCode matchTimeStamp(const TimeWindow& window, std::tm recordTime) {
  const std::time_t record = to_point_in_time(recordTime);
  if (record == static_cast<std::time_t>(-1)) {
    LogMessage(2, "Time stamp value is out of range. Timestamp:%d Return code:%d", -1,
               fe::kEventLogUnreadable);
  }
  const double sinceStart = std::difftime(record, window.start);
  if (sinceStart >= 0 && sinceStart <= std::difftime(window.stop, window.start)) {
    return fe::kSuccess;
  }
  LogMessage(2, "ERROR : Event log Entry not found for the given start / stoptime");
  return fe::kEventTimeMismatch;
}
