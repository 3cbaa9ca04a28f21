// Reading the five-line configuration: which files open the facility, and whether it writes.
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "tests/unit/platform/log_fixture.h"

namespace platform_test {
namespace {

// The last two fields are separate because LogInit can succeed with logging switched off: it
// returns 0, yet messages are dropped.
struct ConfigCase {
  const char* name;
  std::string text;  // the configuration file; "<missing>" for none
  int initResult;
  bool writes;  // a level-1 message reaches the file
};

// The defaults form a valid configuration, so a case spells out its lines only as far as the one
// it wants to break.
std::string Lines(const char* one, const char* two = "Level=0",
                  const char* three = "Levels=", const char* four = "MaxSize=2",
                  const char* five = "Mode=OVER_WRITE") {
  return std::string(one) + "\n" + two + "\n" + three + "\n" + four + "\n" + five + "\n";
}

// A line is split at '=' with empty pieces skipped, and the last piece is the value:
// "Logging=OFF=ON" and "Logging==ON=" both give ON. "Logging=" and "=ON" leave a single piece,
// which is refused for the switch, size and mode lines but accepted for the two level lines. The
// switch must be exactly "ON"; "on" and " ON" open the facility without writing. The longest line
// is 511 characters without its line end: 508 + 3 passes and 509 + 3 is refused.
const ConfigCase kConfigCases[] = {
    {"Missing", "<missing>", 1, false},
    {"Complete", Lines("Logging=ON"), 0, true},
    {"OnInLowerCase", Lines("Logging=on"), 0, false},
    {"Off", Lines("Logging=OFF"), 0, false},
    {"BlankBeforeValue", Lines("Logging= ON"), 0, false},
    {"OnlyLastPieceCounts", Lines("Logging=OFF=ON"), 0, true},
    {"EmptyPiecesSkipped", Lines("Logging==ON="), 0, true},
    {"SwitchWithoutValue", Lines("Logging="), 1, false},
    {"SwitchWithoutLabel", Lines("=ON"), 1, false},
    {"ThresholdAndListWithoutValue", Lines("Logging=ON", "Level", "Levels="), 0, true},
    {"SizeWithoutValue", Lines("Logging=ON", "Level=0", "Levels=", "MaxSize="), 1, false},
    {"ModeWithoutValue", Lines("Logging=ON", "Level=0", "Levels=", "MaxSize=2", "Mode"), 1, false},
    {"FourLines", "Logging=ON\nLevel=0\nLevels=\nMaxSize=2\n", 1, false},
    {"LastLineWithoutNewline", "Logging=ON\nLevel=0\nLevels=\nMaxSize=2\nMode=X", 0, true},
    {"LinesAfterTheFifthIgnored", Lines("Logging=ON") + "junk\n=\n", 0, true},
    {"WindowsLineEnds", "Logging=ON\r\nLevel=0\r\nLevels=\r\nMaxSize=2\r\nMode=X\r\n", 0, true},
    {"LineOf511Characters", Lines((std::string(508, 'L') + "=ON").c_str()), 0, true},
    {"LineOf512CharactersRefused", Lines((std::string(509, 'L') + "=ON").c_str()), 1, false},
    {"LineOf511CharactersWithWindowsEnd",
     std::string(508, 'L') + "=ON\r\nLevel=0\r\nLevels=\r\nMaxSize=2\r\nMode=X\r\n", 0, true},
    {"LineOf512CharactersWithWindowsEndRefused",
     std::string(509, 'L') + "=ON\r\nLevel=0\r\nLevels=\r\nMaxSize=2\r\nMode=X\r\n", 1, false},
    {"Empty", "", 1, false},
};

class LogConfigTest : public LogFixture, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(LogConfigTest, OpensAndWritesAsConfigured) {
  const ConfigCase& c = GetParam();
  if (c.text != "<missing>") WriteConfig(c.text);
  EXPECT_EQ(LogInit("Dravo", nullptr), c.initResult);
  // The return value follows whether the line was written, not whether LogInit succeeded: a
  // facility that is open but switched off also gives 1.
  EXPECT_EQ(LogMessage(1, "ERROR : %d", 7), c.writes ? 0 : 1);
  // LogText is empty both for an absent file and for an empty one, so this holds for refused and
  // switched-off configurations alike.
  EXPECT_EQ(LogText(), c.writes ? Prefix("Dravo") + "ERROR : 7\n" : "");
}

// The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Configurations, LogConfigTest, ::testing::ValuesIn(kConfigCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace platform_test
