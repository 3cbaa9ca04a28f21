// The event times of dumplog: "mm/dd/yyyy hh:mm:ss" texts in local time, the window of a dump
// (its start and stop, with the keywords EPOCHTIME and CURRTIME) and the time of an event record.
#pragma once

#include <cstddef>
#include <ctime>
#include <string_view>

#include "cli/status_codes.h"

// Parses "mm/dd/yyyy hh:mm:ss" into a broken-down local time (month from 0, year from 1900);
// values are not range-checked, the conversion to a point in time normalises them.
// 0 or fe::kEventLogUnreadable.
StatusCode getTimeStamp(const char* text, std::tm& time);

// The 19 characters after the last "|" of a record, parsed: fe::kEventTimeMismatch when there
// is no "|".
StatusCode getRecordTimeStamp(std::string_view record, std::tm& time);

// The start and stop of a dump, both included, fixed before the first record is read: a stop of
// CURRTIME is the time the window was opened, so every record is judged against the same stop.
struct TimeWindow {
  static constexpr std::size_t kTextSize = 24;
  char startText[kTextSize];  // as used: EPOCHTIME is "01/01/1970 00:00:00"
  char stopText[kTextSize];   // as used: CURRTIME is the current time in the same form
  std::time_t start;
  std::time_t stop;
};

// Reads both texts (at most 20 characters each, as their parameter rules allow): 0, or
// fe::kEventLogUnreadable when one cannot be parsed. The keywords are read without regard to
// case, as the parameter rules have lower-cased what the user typed.
StatusCode open_time_window(const char* start, const char* stop, TimeWindow& window);

// 0 when the record's time lies within the window; fe::kEventTimeMismatch when it does not.
StatusCode matchTimeStamp(const TimeWindow& window, std::tm recordTime);

// True for "EPOCHTIME" and "CURRTIME" in any case.
bool is_epoch_keyword(const char* text);
bool is_current_keyword(const char* text);
