// The lock files: where they are, who may use them, which names are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/named_lock.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"

namespace platform_test {
namespace {

TEST(NamedLockPosixTest, LockFileInRunForOwnerAndGroupOnly) {
  dravo_test::TempDir home;
  dravo_test::SetInstallHomeForTest(home.path());
  platform::NamedLockHandle lock = nullptr;
  ASSERT_EQ(platform::NamedLockCreate("Global\\KadMutx3", nullptr, &lock), platform::kErrorNone);
  struct stat run {
  }, file{};
  ASSERT_EQ(stat(home.Path("run").c_str(), &run), 0);
  ASSERT_EQ(stat(home.Path("run/KadMutx3.lock").c_str(), &file), 0);
  EXPECT_EQ(run.st_mode & 07777, 0770u);
  EXPECT_EQ(file.st_mode & 07777, 0660u);
  EXPECT_EQ(platform::NamedLockClose(&lock), platform::kErrorNone);
}

TEST(NamedLockPosixTest, NamesThatAreNoPlainFileName) {
  dravo_test::TempDir home;
  dravo_test::SetInstallHomeForTest(home.path());
  for (const char* name : {"Global\\", "Global\\..", "Global\\a/b", "a\\b", ""}) {
    SCOPED_TRACE(name);
    platform::NamedLockHandle lock = nullptr;
    EXPECT_EQ(platform::NamedLockCreate(name, nullptr, &lock), platform::kErrorInvalidName);
    EXPECT_EQ(lock, nullptr);
  }
}

}  // namespace
}  // namespace platform_test
