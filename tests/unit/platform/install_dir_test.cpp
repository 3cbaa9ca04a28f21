// The installation directory as the test support sets it, and the directories below it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/install_dir.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"

namespace platform_test {
namespace {

const std::string kSep = platform::kPathSeparator;

class InstallDirTest : public ::testing::Test {
 protected:
  // home_ is constructed before SetUp runs, so its path already exists when it becomes the
  // installation directory.
  void SetUp() override { dravo_test::SetInstallHomeForTest(home_.path()); }
  dravo_test::TempDir home_;
};

TEST_F(InstallDirTest, ReadsTheConfiguredDirectory) {
  char buffer[512];
  ASSERT_EQ(GetInstallDir(buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer, home_.path());
  ASSERT_EQ(GetConfDir(buffer, sizeof buffer), 0);
  // The conf and log directories end in a separator, so a file name can be appended directly; the
  // installation directory itself comes without one.
  EXPECT_EQ(buffer, home_.path() + kSep + "conf" + kSep);
  ASSERT_EQ(GetLogDir(buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer, home_.path() + kSep + "log" + kSep);
}

TEST_F(InstallDirTest, DropsATrailingSeparator) {
  // The configured value now ends in a separator, yet the result must equal the plain path.
  dravo_test::SetInstallHomeForTest(home_.path() + kSep);
  char buffer[512];
  ASSERT_EQ(GetInstallDir(buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer, home_.path());
}

TEST_F(InstallDirTest, TooSmallBufferIsLeftUnchanged) {
  // The path length plus the terminating null: this size must succeed, and one byte less must fail
  // without a partial copy.
  const std::size_t exact = home_.path().size() + 1;
  char buffer[512];
  std::strcpy(buffer, "unchanged");
  EXPECT_EQ(GetInstallDir(buffer, exact - 1), 1);
  EXPECT_STREQ(buffer, "unchanged");
  EXPECT_EQ(GetInstallDir(buffer, exact), 0);
  EXPECT_EQ(buffer, home_.path());

  const std::size_t conf = home_.path().size() + 6 + 1;  // separator, "conf", separator
  std::strcpy(buffer, "unchanged");
  // Too little room gives 3 here but 1 from GetInstallDir, so callers should not compare both with
  // the same error value.
  EXPECT_EQ(GetConfDir(buffer, conf - 1), 3);
  EXPECT_STREQ(buffer, "unchanged");
  EXPECT_EQ(GetConfDir(buffer, conf), 0);
  // With size 0 the call must fail before writing through the null buffer.
  EXPECT_EQ(GetLogDir(nullptr, 0), 3);
}

}  // namespace
}  // namespace platform_test
