// Record lines: where the reader finds the controller and the time, and texts that would spoil
// the line.
#include "tools/dravo-evtd/ring_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/clock.h"

namespace evtd_test {
namespace {

// The length comes from the array and not from a terminator, so a stray NUL inside the line, or a
// missing newline at its end, stays visible to the tests.
std::string Line(const kad::AenEventRecord& event, std::int64_t arrival) {
  evtd::RecordLine line;
  evtd::FormatRecord(event, arrival, line);
  return std::string(line, sizeof line);
}

// The expected time goes through the same local-time conversion as the platform code offers, so
// the test does not depend on the machine's time zone. The result is 19 characters, as in
// "01/01/2026 00:00:00".
std::string LocalText(std::int64_t when) {
  const platform::LocalTime t = platform::LocalTimeAt(when);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                t.minute, t.second);
  return text;
}

TEST(RingRecordTest, ControllerAfterTheFirstColonAndTimeAfterTheLastBar) {
  kad::AenEventRecord event{};
  event.ctlrId = 3;
  event.eventType = 8;
  event.deviceType = 2;
  event.deviceId = 0xFFFFFFFF;
  event.eventCode = 9131;
  event.severity = 2;
  std::snprintf(event.text, sizeof event.text, "%s", "cache mode is disabled ");
  const std::int64_t when = 1767225600;  // a fixed moment; shown in local time
  const std::string line = Line(event, when);
  ASSERT_EQ(line.size(), 660u);
  EXPECT_EQ(line.back(), '\n');
  // The first newline is at the last index, 659, so there is no earlier one to split the record.
  EXPECT_EQ(line.find('\n'), 659u);
  EXPECT_EQ(line.substr(0, line.find('|')), "CTLR:3");
  EXPECT_NE(line.find("|TYPE:8|CODE:9131|SEVERITY:2|TEXT:cache mode is disabled |"),
            std::string::npos);
  // The time fills bar + 1 to bar + 19. The search for a non-blank therefore starts at bar + 20
  // and must run on to the newline.
  const std::size_t bar = line.rfind('|');
  EXPECT_EQ(line.substr(bar + 1, 19), LocalText(when));
  EXPECT_EQ(line.find_first_not_of(' ', bar + 20), 659u);  // blanks to the line end
}

TEST(RingRecordTest, TextsThatWouldSpoilTheLine) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // A bar in the text would shift the last bar, after which the time is looked up, and a newline
  // would end the record early. Each such character becomes one blank, so "two\nlines\r" keeps its
  // length and ends in a blank. An empty text still keeps its label and closing bar.
  for (const Case& c :
       {Case{"a|b", "TEXT:a b|"}, Case{"two\nlines\r", "TEXT:two lines |"}, Case{"", "TEXT:|"}}) {
    kad::AenEventRecord event{};
    std::snprintf(event.text, sizeof event.text, "%s", c.text);
    const std::string line = Line(event, 0);
    EXPECT_NE(line.find(c.shown), std::string::npos) << c.text;
    EXPECT_EQ(line.find('\n'), 659u);
  }
  // A three-digit controller together with 511 characters of text checks that the fixed 660 bytes
  // hold both without cutting the text or losing the newline.
  kad::AenEventRecord longest{};
  longest.ctlrId = 255;
  std::string full(511, 'x');
  std::snprintf(longest.text, sizeof longest.text, "%s", full.c_str());
  const std::string line = Line(longest, 0);
  EXPECT_EQ(line.substr(0, 9), "CTLR:255|");
  EXPECT_EQ(line.size(), 660u);
  EXPECT_EQ(line[659], '\n');
  EXPECT_NE(line.find("TEXT:" + full + "|"), std::string::npos);  // the longest text fits whole
}

}  // namespace
}  // namespace evtd_test
