// The time texts of dumplog: parsing, the window with its keywords, and a record's time.
#include "commands/controller/event_times.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/clock.h"

namespace {

TEST(EventTimes, ParsesMonthDayYearHourMinuteSecond) {
  std::tm time{};
  ASSERT_EQ(getTimeStamp("03/15/2026 07:08:09", time), fe::kSuccess);
  EXPECT_EQ(time.tm_mon, 2);
  EXPECT_EQ(time.tm_mday, 15);
  EXPECT_EQ(time.tm_year, 126);
  EXPECT_EQ(time.tm_hour, 7);
  EXPECT_EQ(time.tm_min, 8);
  EXPECT_EQ(time.tm_sec, 9);
  // Blanks inside the time and a line end after it do not count.
  EXPECT_EQ(getTimeStamp("03/15/2026  07: 08:09\r\n", time), fe::kSuccess);
  EXPECT_EQ(time.tm_sec, 9);
}

TEST(EventTimes, RefusedTexts) {
  for (const char* text : {"3/15/2026 07:08:09", "03/15/2026 7:08:09", "03/15/2026", "",
                           "03-15-2026 07:08:09", "03/15/20x6 07:08:09", "03/1/2/26 07:08:09",
                           "03/15/2026 07:08:0x", "EPOCHTIME", "03/15/2026 07:08:09:1"}) {
    SCOPED_TRACE(text);
    std::tm time{};
    EXPECT_EQ(getTimeStamp(text, time), fe::kEventLogUnreadable);
  }
}

TEST(EventTimes, RecordTimeFollowsTheLastBar) {
  std::tm time{};
  ASSERT_EQ(getRecordTimeStamp("Controller:0 a|b|03/15/2026 07:08:09  \n", time), fe::kSuccess);
  EXPECT_EQ(time.tm_mday, 15);
  EXPECT_EQ(getRecordTimeStamp("Controller:0 no time\n", time), fe::kEventTimeMismatch);
  EXPECT_EQ(getRecordTimeStamp("Controller:0 |03/15/20\n", time), fe::kEventLogUnreadable);
}

std::tm at(const char* text) {
  std::tm time{};
  EXPECT_EQ(getTimeStamp(text, time), fe::kSuccess);
  return time;
}

TEST(EventTimes, WindowIncludesBothEnds) {
  TimeWindow window{};
  ASSERT_EQ(open_time_window("03/15/2026 07:00:00", "03/15/2026 08:00:00", window), fe::kSuccess);
  EXPECT_STREQ(window.startText, "03/15/2026 07:00:00");
  EXPECT_STREQ(window.stopText, "03/15/2026 08:00:00");
  EXPECT_EQ(matchTimeStamp(window, at("03/15/2026 07:00:00")), fe::kSuccess);
  EXPECT_EQ(matchTimeStamp(window, at("03/15/2026 08:00:00")), fe::kSuccess);
  EXPECT_EQ(matchTimeStamp(window, at("03/15/2026 06:59:59")), fe::kEventTimeMismatch);
  EXPECT_EQ(matchTimeStamp(window, at("03/15/2026 08:00:01")), fe::kEventTimeMismatch);
  // Values beyond their range are normalised: minute 60 of 07:xx is 08:00.
  EXPECT_EQ(matchTimeStamp(window, at("03/15/2026 07:60:00")), fe::kSuccess);
}

TEST(EventTimes, WindowWithUnreadableEnds) {
  TimeWindow window{};
  EXPECT_EQ(open_time_window("3/15/2026 07:00:00", "CURRTIME", window), fe::kEventLogUnreadable);
  EXPECT_EQ(open_time_window("EPOCHTIME", "tomorrow", window), fe::kEventLogUnreadable);
}

platform::LocalTime fixed_now() { return {2027, 1, 4, 23, 5, 9}; }

// EPOCHTIME and CURRTIME together take every record from 1970 to now; the stop text is the time
// the window was opened. The keywords are taken in any case.
TEST(EventTimes, EpochAndCurrentTime) {
  platform::SetLocalTimeHookForTesting(fixed_now);
  TimeWindow window{};
  ASSERT_EQ(open_time_window("epochtime", "CurrTime", window), fe::kSuccess);
  platform::SetLocalTimeHookForTesting(nullptr);
  EXPECT_STREQ(window.startText, "01/01/1970 00:00:00");
  EXPECT_STREQ(window.stopText, "01/04/2027 23:05:09");
  EXPECT_EQ(matchTimeStamp(window, at("01/02/1970 00:00:00")), fe::kSuccess);
  EXPECT_EQ(matchTimeStamp(window, at("01/04/2027 23:05:09")), fe::kSuccess);
  EXPECT_EQ(matchTimeStamp(window, at("01/04/2027 23:05:10")), fe::kEventTimeMismatch);
}

}  // namespace
