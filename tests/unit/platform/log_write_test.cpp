// Writing lines: level filtering, size limit and roll-over, the two write modes, the line format
// and the facility's life cycle.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/thread.h"
#include "tests/support/install_home.h"
#include "tests/unit/platform/log_fixture.h"

namespace platform_test {
namespace {

namespace fs = std::filesystem;

struct LevelCase {
  const char* name;
  const char* threshold;
  const char* list;
  const char* written;  // one digit per level that reaches the file, "T" for the trace line
};

// A positive threshold passes the levels up to it; zero, a negative number or plain text passes
// all. A list that is not empty replaces the threshold: "1,4" with threshold 2 writes 1 and 4 but
// not 2. Trace lines behave as level 4, so threshold 2 and the list "5" drop them. Only six list
// entries are kept, so in "1,1,1,1,1,1,4" the 4 is lost.
const LevelCase kLevelCases[] = {
    {"Threshold2", "2", "", "12"},
    {"Threshold4", "4", "", "1234T"},
    {"Threshold0", "0", "", "12345T"},
    {"ThresholdNegative", "-1", "", "12345T"},
    {"ThresholdText", "high", "", "12345T"},
    {"ListOverridesThreshold", "2", "1,4", "14T"},
    {"ListWithoutTrace", "9", "5", "5"},
    {"ListEmptyEntriesSkipped", "0", "1,,4", "14T"},
    {"ListKeepsSixEntries", "0", "1,1,1,1,1,1,4", "1"},
};

class LogLevelTest : public LogFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LogLevelTest, WritesTheLevelsThatPass) {
  const LevelCase& c = GetParam();
  WriteSettings(c.threshold, c.list, "2", "OVER_WRITE");
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);
  std::string expected;
  std::string written = c.written;
  for (int level = 1; level <= 5; ++level) {
    bool passes = written.find(static_cast<char>('0' + level)) != std::string::npos;
    // A message that the filter drops returns 1, unlike a dropped trace line.
    EXPECT_EQ(LogMessage(level, "level %d", level), passes ? 0 : 1) << level;
    if (passes) expected += Prefix("Dravo") + "level " + std::to_string(level) + "\n";
  }
  // A trace line that its level test drops counts as done.
  EXPECT_EQ(LogTrace("ENTER --- KadInit"), 0);
  if (written.find('T') != std::string::npos) expected += Prefix("Dravo") + "ENTER --- KadInit\n";
  EXPECT_EQ(LogText(), expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, LogLevelTest, ::testing::ValuesIn(kLevelCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

class LogWriteTest : public LogFixture {
 protected:
  // The name carries the fixture's fixed time, 14:05:09, without leading zeros and with dots,
  // since Windows allows no colons in file names.
  std::string RolledPath() const { return home_.Path("log/ZtvLogDravo_5_3_2010 14.5.9.log"); }

  // Writes the file directly and not through the facility; binary mode and truncation make its
  // size exactly the number asked for.
  void FillLog(std::uintmax_t bytes) const {
    std::ofstream file(LogPath(), std::ios::binary | std::ios::trunc);
    file << std::string(bytes, 'x');
  }
};

TEST_F(LogWriteTest, RollsOverOnlyPastTheLimit) {
  struct {
    std::uintmax_t bytes;
    bool rolls;
  } const cases[] = {{2097152, false}, {2097153, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The time is fixed, so both cases share one rolled name, and a leftover file would spoil the
    // existence check.
    fs::remove(RolledPath());
    WriteSettings("0", "", "2", "OVER_WRITE");
    ASSERT_EQ(LogInit("Dravo", nullptr), 0);
    // Filled after LogInit, which shows that the size is examined when a line is written and not
    // only at the start.
    FillLog(c.bytes);
    EXPECT_EQ(LogTrace("next"), 0);
    const std::string line = Prefix("Dravo") + "next\n";
    EXPECT_EQ(fs::exists(RolledPath()), c.rolls);
    if (c.rolls) {
      // The old file moves away whole, and the new one starts with the line that caused the roll.
      EXPECT_EQ(fs::file_size(RolledPath()), c.bytes);
      EXPECT_EQ(LogText(), line);
    } else {
      EXPECT_EQ(LogText(), std::string(c.bytes, 'x') + line);
    }
    // Needed before the next round, as an open facility keeps its state when LogInit is called
    // again.
    LogClose();
  }
}

TEST_F(LogWriteTest, LimitZeroRollsEveryLineAndASecondRollInOneSecondAppends) {
  // With a limit of zero, any file that is not empty is past the limit, so "two" moves "one" away.
  WriteSettings("0", "", "0", "OVER_WRITE");
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);
  EXPECT_EQ(LogTrace("one"), 0);  // the file is empty: nothing to roll over
  EXPECT_FALSE(fs::exists(RolledPath()));
  EXPECT_EQ(LogTrace("two"), 0);
  EXPECT_EQ(LogMessage(1, "three"), 0);  // same second: the rename fails, the line is appended
  std::ifstream rolled(RolledPath());
  std::string rolledLine;
  std::getline(rolled, rolledLine);
  EXPECT_EQ(rolledLine + "\n", Prefix("Dravo") + "one\n");
  // "three" should have rolled "two" away, but the rolled name for this second is taken, so both
  // lines stay in the current file and nothing is lost.
  EXPECT_EQ(LogText(), Prefix("Dravo") + "two\n" + Prefix("Dravo") + "three\n");
}

TEST_F(LogWriteTest, TruncatingModeKeepsOnlyTheLastLine) {
  // With this mode the file is emptied when it is opened for a message, so "second" replaces
  // "first"; with OVER_WRITE, as in the other tests, lines add up. Threshold 2 drops the trace
  // line and the level-5 message below.
  WriteSettings("2", "", "2", "APPEND");
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);
  EXPECT_EQ(LogMessage(1, "first"), 0);
  EXPECT_EQ(LogMessage(2, "second"), 0);
  EXPECT_EQ(LogText(), Prefix("Dravo") + "second\n");
  // A trace line is dropped before the file is touched.
  EXPECT_EQ(LogTrace("ENTER --- x"), 0);
  EXPECT_EQ(LogText(), Prefix("Dravo") + "second\n");
  // A message is dropped only after the file was opened, and so truncated.
  EXPECT_EQ(LogMessage(5, "detail"), 1);
  EXPECT_TRUE(LogExists());
  EXPECT_EQ(LogText(), "");
}

TEST_F(LogWriteTest, LineFormat) {
  struct {
    const char* client;
    const char* nameField;
  } const cases[] = {
      {"Dravo", "Dravo-----"},
      {"KadLib", "KadLib----"},
      {"TenLetters", "TenLetters"},
      {"MoreThanTenLetters", "MoreThanTenLetters"},
  };
  char thread[16];
  // Thread ids are padded with zeros to at least four digits; longer ids appear in full.
  std::snprintf(thread, sizeof thread, "%04u", platform::CurrentThreadId());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.client);
    WriteSettings("0", "", "2", "OVER_WRITE");
    fs::remove(LogPath());
    // The second argument is the tag in the file names, so each client here writes to the same
    // file; with a null tag the client's name serves instead.
    ASSERT_EQ(LogInit(c.client, "Dravo"), 0);
    EXPECT_EQ(LogTrace("ENTER --- KadInit"), 0);
    EXPECT_EQ(LogText(),
              std::string("5/3/2010  14:5:9[") + c.nameField + thread + "]  ENTER --- KadInit\n");
    LogClose();
  }
}

TEST_F(LogWriteTest, OverlongTextIsCutTo511Characters) {
  WriteSettings("0", "", "2", "OVER_WRITE");
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);
  // Long enough to pass the limit through both the formatted and the plain call.
  const std::string longText(700, 'a');
  EXPECT_EQ(LogMessage(1, "%s", longText.c_str()), 0);
  EXPECT_EQ(LogTrace(longText.c_str()), 0);
  const std::string prefix = Prefix("Dravo");
  // The limit of 511 includes the prefix but not the newline. With a four-digit thread id the
  // prefix takes 34 characters, which leaves 477 of the text.
  const std::string line = prefix + std::string(511 - prefix.size(), 'a') + "\n";
  EXPECT_EQ(LogText(), line + line);
}

TEST_F(LogWriteTest, SecondInitKeepsTheFirstClientUntilClosed) {
  WriteSettings("0", "", "2", "OVER_WRITE");
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);
  // Returns 0 although the facility is already open, but the client name is not replaced, so "a"
  // is still logged under "Dravo".
  EXPECT_EQ(LogInit("KadLib", "Dravo"), 0);
  EXPECT_EQ(LogTrace("a"), 0);
  EXPECT_EQ(LogClose(), 0);
  // After closing, a trace line fails as well; the 0 for an unwritten trace line is only for one
  // that its level drops.
  EXPECT_EQ(LogTrace("dropped"), 1);
  EXPECT_EQ(LogMessage(1, "dropped"), 1);
  // The name changes now that the facility is closed, and the shared tag makes both clients' lines
  // end up in one file.
  ASSERT_EQ(LogInit("KadLib", "Dravo"), 0);
  EXPECT_EQ(LogTrace("b"), 0);
  EXPECT_EQ(LogText(), Prefix("Dravo") + "a\n" + Prefix("KadLib") + "b\n");
}

TEST_F(LogWriteTest, InitFailures) {
  WriteSettings("0", "", "2", "OVER_WRITE");
  // A missing client name has its own result, 3; the other failures here give 1.
  EXPECT_EQ(LogInit(nullptr, "Dravo"), 3);
  // A tag that makes the log path longer than 511 characters.
  EXPECT_EQ(LogInit("Dravo", std::string(500, 't').c_str()), 1);
  // No log directory to create the file in.
  fs::remove_all(home_.Path("log"));
  EXPECT_EQ(LogInit("Dravo", nullptr), 1);
  // A failed LogInit leaves the facility closed, so writing fails too.
  EXPECT_EQ(LogTrace("x"), 1);
}

TEST_F(LogWriteTest, DeletedLogFileStopsWritingUntilItExistsAgain) {
  WriteSettings("0", "", "2", "OVER_WRITE");
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);
  fs::remove(LogPath());
  // Writing opens the existing file and does not create it; of the calls here, only LogInit does
  // that.
  EXPECT_EQ(LogTrace("lost"), 1);
  EXPECT_FALSE(LogExists());
  // An empty file in the same place is enough to resume, without another LogInit.
  std::ofstream(LogPath()).close();
  EXPECT_EQ(LogTrace("back"), 0);
  EXPECT_EQ(LogText(), Prefix("Dravo") + "back\n");
}

TEST_F(LogWriteTest, WritersOnSeveralThreadsWriteWholeLines) {
  WriteSettings("0", "", "2", "OVER_WRITE");
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([] {
      // The results are ignored inside the threads; a lost line shows up in the final count
      // instead.
      for (int i = 0; i < 50; ++i) LogMessage(2, "ERROR : line %d of this thread", i);
    });
  }
  for (std::thread& writer : writers) writer.join();
  std::istringstream text(LogText());
  int lines = 0;
  for (std::string line; std::getline(text, line); ++lines) {
    // Checking the start and the end of the text in one line catches lines that two writers have
    // mixed.
    EXPECT_NE(line.find("]  ERROR : line "), std::string::npos) << line;
    EXPECT_NE(line.find(" of this thread"), std::string::npos) << line;
  }
  // Four threads with 50 lines each; their total size is far below the 2 MB limit, so no roll-over
  // can take lines away.
  EXPECT_EQ(lines, 200);
}

}  // namespace
}  // namespace platform_test
