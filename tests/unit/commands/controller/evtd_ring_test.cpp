// dumplog's reader on a ring written by our event service: a full ring whose oldest records gave
// way reads back oldest first, every record whole, with the time of arrival the service stamped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/controller/event_ring.h"
#include "commands/controller/event_times.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"
#include "tools/dravo-evtd/event_ring.h"

namespace {

constexpr std::int64_t kFirstArrival = 1767254400;  // an hour apart from here on

TEST(EvtdRing, ReadsWhatTheServiceWrote) {
  dravo_test::TempDir temp;
  const std::string path = temp.Path("AenEventsLog.log");
  {
    evtd::EventRing ring;
    std::string note;
    ASSERT_TRUE(ring.Open(path, 4, note)) << note;
    for (std::uint32_t n = 1; n <= 6; ++n) {
      kad::AenEventRecord event{};
      event.ctlrId = static_cast<std::uint8_t>(n % 2);
      event.eventCode = 9000 + n;
      std::snprintf(event.text, sizeof event.text, "event %u", n);
      evtd::RecordLine line;
      evtd::FormatRecord(event, kFirstArrival + 3600 * (n - 1), line);
      ASSERT_TRUE(ring.Append(line));
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EventRing ring(file);
  ASSERT_EQ(ring.open(), fe::kSuccess);
  std::vector<std::string> records;
  for (std::string record; records.size() < 10 && ring.next(record);) records.push_back(record);
  std::fclose(file);

  ASSERT_EQ(records.size(), 4u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::uint32_t n = static_cast<std::uint32_t>(i) + 3;
    SCOPED_TRACE(records[i]);
    EXPECT_EQ(records[i].size(), evtd::kRecordSize);
    EXPECT_NE(records[i].find("CODE:" + std::to_string(9000 + n)), std::string::npos);
    EXPECT_EQ(records[i].substr(0, 6), "CTLR:" + std::to_string(n % 2));
    std::tm time{};
    ASSERT_EQ(getRecordTimeStamp(records[i], time), fe::kSuccess);
    const platform::LocalTime arrival = platform::LocalTimeAt(kFirstArrival + 3600 * (n - 1));
    EXPECT_EQ(time.tm_hour, arrival.hour);
    EXPECT_EQ(time.tm_mday, arrival.day);
  }
}

}  // namespace
