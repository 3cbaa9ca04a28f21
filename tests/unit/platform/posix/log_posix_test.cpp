// The log facility's files when something else is planted at their names: a link is neither
// written through nor made to create its target, and a FIFO never holds the facility up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log.h"
#include "tests/unit/platform/log_fixture.h"

namespace platform_test {
namespace {

class LogPosixTest : public LogFixture {
 protected:
  std::string Target() const { return home_.Path("target"); }
  std::string TargetText() const {
    std::ifstream file(Target());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(LogPosixTest, TruncatingLogDoesNotWriteThroughALink) {
  WriteSettings("0", "", "2", "TRUNCATE");
  std::ofstream(Target()) << "precious";
  ASSERT_EQ(symlink(Target().c_str(), LogPath().c_str()), 0);
  EXPECT_EQ(LogInit("Dravo", nullptr), 1);
  EXPECT_EQ(LogMessage(1, "line"), 1);
  EXPECT_EQ(TargetText(), "precious");
}

TEST_F(LogPosixTest, DanglingLinkDoesNotCreateItsTarget) {
  WriteConfig("Logging=OFF\nLevel=0\nLevels=\nMaxSize=2\nMode=X\n");
  ASSERT_EQ(symlink(Target().c_str(), LogPath().c_str()), 0);
  EXPECT_EQ(LogInit("Dravo", nullptr), 1);
  EXPECT_FALSE(std::filesystem::exists(Target()));
}

// A FIFO at either name fails the open at once instead of waiting for a peer forever.
TEST_F(LogPosixTest, FifoInPlaceOfConfigurationOrLog) {
  for (const bool config : {true, false}) {
    SCOPED_TRACE(config ? "configuration" : "log");
    WriteSettings("0", "", "2", "OVER_WRITE");
    const std::string path = config ? home_.Path("conf/ZtvConfDravo.txt") : LogPath();
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(LogInit("Dravo", nullptr), 1);
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace platform_test
