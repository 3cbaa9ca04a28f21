// The event log ring: counting, wrapping, reading back after a restart, and files that do not
// read back whole.
#include "tools/dravo-evtd/event_ring.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace evtd_test {
namespace {

evtd::RecordLine* Record(const std::string& text) {
  static evtd::RecordLine line;
  std::memset(line, ' ', sizeof line);
  std::memcpy(line, text.data(), text.size());
  line[sizeof line - 1] = '\n';
  return &line;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The valid records in ring order, as a reader takes them: their first word.
std::vector<std::string> ValidRecords(const std::string& path) {
  const std::string bytes = ReadFile(path);
  evtd::RingHeader header;
  if (bytes.size() < evtd::kRecordSize ||
      !evtd::ParseRingHeader(bytes.data(), evtd::kRecordSize, header)) {
    return {"unreadable"};
  }
  std::vector<std::string> records;
  for (std::uint32_t i = 0; i < header.valid; ++i) {
    const std::size_t position = (header.first - 1 + i) % header.capacity + 1;
    const std::string line = bytes.substr(position * evtd::kRecordSize, evtd::kRecordSize);
    records.push_back(line.substr(0, line.find(' ')));
  }
  return records;
}

class EventRingTest : public ::testing::Test {
 protected:
  std::string Path() const { return temp_.Path("AenEventsLog.log"); }
  dravo_test::TempDir temp_;
};

TEST_F(EventRingTest, CountsWrapsAndReadsBackAfterARestart) {
  std::string note;
  {
    evtd::EventRing ring;
    ASSERT_TRUE(ring.Open(Path(), 3, note)) << note;
    EXPECT_EQ(note, "");
    EXPECT_EQ(ValidRecords(Path()), std::vector<std::string>{});
    for (const char* text : {"r1", "r2"}) ASSERT_TRUE(ring.Append(*Record(text)));
    EXPECT_EQ(ValidRecords(Path()), (std::vector<std::string>{"r1", "r2"}));
    for (const char* text : {"r3", "r4", "r5"}) ASSERT_TRUE(ring.Append(*Record(text)));
    EXPECT_EQ(ring.header().first, 3u);
    EXPECT_EQ(ring.header().valid, 3u);
  }
  const std::string bytes = ReadFile(Path());
  ASSERT_EQ(bytes.size(), 4 * evtd::kRecordSize);
  EXPECT_EQ(bytes.substr(0, bytes.find("  ")),
            "RECORD_SIZE=660 MAX_NUM_REC=3 FIRST_REC_LOC=3 VALID_RECS=3");
  EXPECT_EQ(bytes.find('\n'), evtd::kRecordSize - 1);  // the header is one record long
  EXPECT_EQ(ValidRecords(Path()), (std::vector<std::string>{"r3", "r4", "r5"}));

  evtd::EventRing again;
  ASSERT_TRUE(again.Open(Path(), 1000, note));
  EXPECT_EQ(note, "");
  EXPECT_EQ(again.header().capacity, 3u);  // a ring keeps its own capacity
  ASSERT_TRUE(again.Append(*Record("r6")));
  EXPECT_EQ(ValidRecords(Path()), (std::vector<std::string>{"r4", "r5", "r6"}));
}

TEST_F(EventRingTest, FilesThatDoNotReadBackWholeAreMovedAside) {
  struct Case {
    const char* what;
    std::string content;
    const char* note;
  };
  auto headed = [](const std::string& text, std::size_t records) {
    std::string line = text;
    line.resize(evtd::kRecordSize - 1, ' ');
    line += '\n';
    std::string record(evtd::kRecordSize - 1, 'r');
    record += '\n';
    for (std::size_t i = 0; i < records; ++i) line += record;
    return line;
  };
  const std::vector<Case> cases = {
      {"empty", "", "event log header unreadable"},
      {"key missing", headed("RECORD_SIZE=660 MAX_NUM_REC=4 FIRST_REC_LOC=1", 1),
       "event log header unreadable"},
      {"other record size", headed("RECORD_SIZE=128 MAX_NUM_REC=4 FIRST_REC_LOC=1 VALID_RECS=0", 0),
       "event log header out of range"},
      {"first 0", headed("RECORD_SIZE=660 MAX_NUM_REC=4 FIRST_REC_LOC=0 VALID_RECS=0", 0),
       "event log header out of range"},
      {"more valid than room",
       headed("RECORD_SIZE=660 MAX_NUM_REC=4 FIRST_REC_LOC=1 VALID_RECS=5", 4),
       "event log header out of range"},
      {"counted record missing",
       headed("RECORD_SIZE=660 MAX_NUM_REC=4 FIRST_REC_LOC=1 VALID_RECS=3", 2),
       "event log record 3 is not whole"},
      {"torn record",
       headed("RECORD_SIZE=660 MAX_NUM_REC=4 FIRST_REC_LOC=1 VALID_RECS=2", 2)
           .substr(0, 3 * 660 - 1),
       "event log record 2 is not whole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Path() + ".bad");
    std::ofstream(Path(), std::ios::binary) << c.content;
    evtd::EventRing ring;
    std::string note;
    ASSERT_TRUE(ring.Open(Path(), 4, note));
    EXPECT_EQ(note, std::string(c.note) + "; moved aside to " + Path() + ".bad");
    EXPECT_EQ(ReadFile(Path() + ".bad"), c.content);
    EXPECT_EQ(ValidRecords(Path()), std::vector<std::string>{});
    EXPECT_EQ(ring.header().capacity, 4u);
  }
}

TEST_F(EventRingTest, NoPlaceForTheFile) {
  evtd::EventRing ring;
  std::string note;
  EXPECT_FALSE(ring.Open(temp_.Path("missing/AenEventsLog.log"), 4, note));
  EXPECT_EQ(note, "cannot create the event log " + temp_.Path("missing/AenEventsLog.log"));
  EXPECT_FALSE(ring.Append(*Record("lost")));
}

TEST(RingHeaderTest, KeysInAnyOrderWithOtherText) {
  evtd::RingHeader header;
  const std::string line = "x VALID_RECS=5 RECORD_SIZE=128 junk FIRST_REC_LOC=998 MAX_NUM_REC=1000";
  ASSERT_TRUE(evtd::ParseRingHeader(line.data(), line.size(), header));
  EXPECT_EQ(header.recordSize, 128u);
  EXPECT_EQ(header.capacity, 1000u);
  EXPECT_EQ(header.first, 998u);
  EXPECT_EQ(header.valid, 5u);
  for (const std::string bad :
       {"RECORD_SIZE= MAX_NUM_REC=1 FIRST_REC_LOC=1 VALID_RECS=1",
        "RECORD_SIZE=99999999999 MAX_NUM_REC=1 FIRST_REC_LOC=1 VALID_RECS=1"}) {
    EXPECT_FALSE(evtd::ParseRingHeader(bad.data(), bad.size(), header)) << bad;
  }
}

}  // namespace
}  // namespace evtd_test
