// Without VELMORA_HOME the installation is the parent of the executable's directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/install_dir.h"
#include "tests/support/child_process.h"
#include "tests/support/install_home.h"

namespace platform_test {
namespace {

TEST(InstallDirDefaultTest, IsTheParentOfTheExecutablesDirectory) {
  // The setting belongs to the process, so a value left by an earlier test would otherwise decide
  // the result.
  dravo_test::ClearInstallHomeForTest();
  std::filesystem::path executable = dravo_test::SelfExecutablePath();
  char buffer[512];
  ASSERT_EQ(GetInstallDir(buffer, sizeof buffer), 0);
  // The first parent_path drops the file name and the second the directory: /opt/app/bin/tests
  // gives /opt/app.
  EXPECT_EQ(buffer, executable.parent_path().parent_path().string());
}

TEST(InstallDirDefaultTest, EmptyVariableCountsAsUnset) {
  // The same result as with the variable cleared shows that an empty value is not used as a path.
  dravo_test::SetInstallHomeForTest("");
  std::filesystem::path executable = dravo_test::SelfExecutablePath();
  char buffer[512];
  ASSERT_EQ(GetInstallDir(buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer, executable.parent_path().parent_path().string());
}

}  // namespace
}  // namespace platform_test
