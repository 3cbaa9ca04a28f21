// The event log ring as dumplog reads it: ring order, wrap-around, header keys, the headers that
// are refused, and records that are not of full length.
#include "commands/controller/event_ring.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

struct RingRead {
  StatusCode status;
  std::vector<std::string> records;
};

class EventRingTest : public testing::Test {
 protected:
  RingRead read(const std::string& content) {
    const std::string path = temp_.Path("AenEventsLog.log");
    std::ofstream(path, std::ios::binary) << content;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    EventRing ring(file);
    RingRead result{ring.open(), {}};
    std::string record;
    // A reader that went round more than once would show here as more records than lines.
    while (result.records.size() <= 2000 && ring.next(record)) result.records.push_back(record);
    std::fclose(file);
    return result;
  }

  dravo_test::TempDir temp_;
};

// "record N" padded to `size` with its line end.
std::string record(int n, std::size_t size) {
  std::string text = "Controller:0 record " + std::to_string(n);
  text.resize(size - 1, ' ');
  return text + "\n";
}

std::string header(const std::string& keys, std::size_t size) {
  std::string text = keys;
  if (text.size() < size - 1) text.resize(size - 1, ' ');
  return text + "\n";
}

std::string records(int first, int last, std::size_t size) {
  std::string text;
  for (int n = first; n <= last; ++n) text += record(n, size);
  return text;
}

TEST_F(EventRingTest, ReadsTheValidRecordsInRingOrder) {
  const RingRead ring =
      read(header("RECORD_SIZE=128 MAX_NUM_REC=1000 FIRST_REC_LOC=998 VALID_RECS=5", 128) +
           records(1, 1000, 128));
  ASSERT_EQ(ring.status, fe::kSuccess);
  const std::vector<std::string> expected = {record(998, 128), record(999, 128), record(1000, 128),
                                             record(1, 128), record(2, 128)};
  EXPECT_EQ(ring.records, expected);
}

TEST_F(EventRingTest, KeysInAnyOrderAmongOtherText) {
  const RingRead ring =
      read(header("ring VALID_RECS=2, FIRST_REC_LOC=3; MAX_NUM_REC=3 RECORD_SIZE=64.", 64) +
           records(1, 3, 64));
  ASSERT_EQ(ring.status, fe::kSuccess);
  EXPECT_EQ(ring.records, (std::vector<std::string>{record(3, 64), record(1, 64)}));
}

// Each ends with the status named: the reader never hangs nor reads past its buffers.
TEST_F(EventRingTest, RefusedHeaders) {
  const std::string body = records(1, 3, 64);
  const char* const headers[] = {
      "RECORD_SIZE=64 MAX_NUM_REC=3 FIRST_REC_LOC=1",                 // VALID_RECS missing
      "RECORD_SIZE=64 MAX_NUM_REC=3 VALID_RECS=1",                    // FIRST_REC_LOC missing
      "RECORD_SIZE= 64 MAX_NUM_REC=3 FIRST_REC_LOC=1 VALID_RECS=1",   // no number after a key
      "RECORD_SIZE=0 MAX_NUM_REC=3 FIRST_REC_LOC=1 VALID_RECS=1",     // no record size
      "RECORD_SIZE=-64 MAX_NUM_REC=3 FIRST_REC_LOC=1 VALID_RECS=1",   // a negative one
      "RECORD_SIZE=8959 MAX_NUM_REC=3 FIRST_REC_LOC=1 VALID_RECS=1",  // beyond the header limit
      "RECORD_SIZE=99999999999999999999999 MAX_NUM_REC=3 FIRST_REC_LOC=1 VALID_RECS=1",
      "RECORD_SIZE=64 MAX_NUM_REC=3 FIRST_REC_LOC=0 VALID_RECS=1",  // positions count from 1
      "RECORD_SIZE=64 MAX_NUM_REC=3 FIRST_REC_LOC=4 VALID_RECS=1",  // beyond the file
  };
  for (const char* keys : headers) {
    SCOPED_TRACE(keys);
    const RingRead ring = read(header(keys, 64) + body);
    EXPECT_EQ(ring.status, fe::kEventLogUnreadable);
    EXPECT_TRUE(ring.records.empty());
  }
}

TEST_F(EventRingTest, HeaderLineOfTheLimitAndBeyond) {
  const std::string keys = "RECORD_SIZE=64 MAX_NUM_REC=3 FIRST_REC_LOC=1 VALID_RECS=1";
  EXPECT_EQ(read(header(keys, kMaxHeaderLength) + records(1, 1, 64)).records.size(), 1u);
  EXPECT_EQ(read(header(keys, kMaxHeaderLength + 1) + records(1, 1, 64)).status,
            fe::kEventLogUnreadable);
}

// More valid records than the file holds: every record once, from the first valid one on.
TEST_F(EventRingTest, OnePassAtMost) {
  const RingRead ring =
      read(header("RECORD_SIZE=64 MAX_NUM_REC=100 FIRST_REC_LOC=2 VALID_RECS=100", 64) +
           records(1, 3, 64));
  ASSERT_EQ(ring.status, fe::kSuccess);
  EXPECT_EQ(ring.records, (std::vector<std::string>{record(2, 64), record(3, 64), record(1, 64)}));
}

TEST_F(EventRingTest, RingsWithoutRecords) {
  for (const std::string& content :
       {std::string(), header("RECORD_SIZE=64 MAX_NUM_REC=9 FIRST_REC_LOC=1 VALID_RECS=9", 64),
        header("RECORD_SIZE=64 MAX_NUM_REC=9 FIRST_REC_LOC=7 VALID_RECS=0", 64) +
            records(1, 3, 64)}) {
    const RingRead ring = read(content);
    EXPECT_EQ(ring.status, fe::kSuccess);
    EXPECT_TRUE(ring.records.empty());
  }
}

// A header longer than a record is stepped over whole when the ring wraps.
TEST_F(EventRingTest, WrapsPastAHeaderLongerThanARecord) {
  const RingRead ring = read(
      header("RECORD_SIZE=32 MAX_NUM_REC=2 FIRST_REC_LOC=2 VALID_RECS=2", 100) + records(1, 2, 32));
  ASSERT_EQ(ring.status, fe::kSuccess);
  EXPECT_EQ(ring.records, (std::vector<std::string>{record(2, 32), record(1, 32)}));
}

// Short lines are filled with blanks before their line end, a torn last line without one gets
// one, a long line is cut before it and its rest is no record of its own.
TEST_F(EventRingTest, RecordsOfOtherLengthsAreWrittenAtFullLength) {
  const RingRead ring =
      read(header("RECORD_SIZE=16 MAX_NUM_REC=4 FIRST_REC_LOC=1 VALID_RECS=4", 64) + "short\n" +
           "carriage\r\n" + "a line far longer than sixteen\n" + "torn");
  ASSERT_EQ(ring.status, fe::kSuccess);
  EXPECT_EQ(ring.records, (std::vector<std::string>{"short          \n", "carriage      \r\n",
                                                    "a line far long\n", "torn           \n"}));
}

}  // namespace
