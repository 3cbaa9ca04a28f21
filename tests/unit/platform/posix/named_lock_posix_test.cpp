// The lock files: where they are, who may use them, which names are refused, and what happens
// when others tamper with them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/named_lock.h"
#include "tests/unit/platform/ipc_child.h"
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
  // In order: nothing after the prefix, the parent directory, a slash, a backslash without the
  // prefix, and an empty name. As the name becomes a file name, these could lead out of "run" or
  // name no file.
  for (const char* name : {"Global\\", "Global\\..", "Global\\a/b", "a\\b", ""}) {
    SCOPED_TRACE(name);
    platform::NamedLockHandle lock = nullptr;
    EXPECT_EQ(platform::NamedLockCreate(name, nullptr, &lock), platform::kErrorInvalidName);
    EXPECT_EQ(lock, nullptr);
  }
}

// Whatever the umask, every lock file (named locks in run/, file locks anywhere) is shared by the
// owner and the group alike.
TEST(NamedLockPosixTest, EveryLockFileHasTheSameMode) {
  dravo_test::TempDir home;
  dravo_test::SetInstallHomeForTest(home.path());
  const mode_t before = umask(077);
  platform::NamedLockHandle named = nullptr;
  const platform::SysError created = platform::NamedLockCreate("Global\\KadMutx1", nullptr, &named);
  platform::FileLockGuard file(home.Path("port1.lock").c_str());
  umask(before);
  ASSERT_EQ(created, platform::kErrorNone);
  ASSERT_EQ(file.error(), platform::kErrorNone);
  for (const char* name : {"run/KadMutx1.lock", "port1.lock"}) {
    struct stat info {};
    ASSERT_EQ(stat(home.Path(name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0660u) << name;
  }
  EXPECT_EQ(platform::NamedLockClose(&named), platform::kErrorNone);
}

// A run/ that others may write (or that another user owns) lets them plant and hold the locks:
// it is refused.
TEST(NamedLockPosixTest, RunDirectoryOthersControlIsRefused) {
  dravo_test::TempDir home;
  dravo_test::SetInstallHomeForTest(home.path());
  const std::string run = home.MakeDir("run");
  struct Case {
    const char* name;
    mode_t mode;
    uid_t owner;
  };
  const bool root = geteuid() == 0;
  for (const Case c : {Case{"writable by others", 0777, geteuid()},
                       Case{"another user's", 0770, root ? 65534u : geteuid()}}) {
    SCOPED_TRACE(c.name);
    if (c.owner == geteuid() && c.mode == 0770) continue;  // only root can give it away
    ASSERT_EQ(chmod(run.c_str(), c.mode), 0);
    ASSERT_EQ(chown(run.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    platform::NamedLockHandle lock = nullptr;
    EXPECT_EQ(platform::NamedLockCreate("Global\\KadMutx0", nullptr, &lock),
              platform::kErrorAccessDenied);
    EXPECT_EQ(lock, nullptr);
    EXPECT_FALSE(std::filesystem::exists(home.Path("run/KadMutx0.lock")));
    ASSERT_EQ(chown(run.c_str(), geteuid(), static_cast<gid_t>(-1)), 0);
  }
}

// A FIFO would hold the open up forever, a link would lock some other file.
TEST(NamedLockPosixTest, LockFileThatIsNoRegularFileIsRefused) {
  dravo_test::TempDir home;
  dravo_test::SetInstallHomeForTest(home.path());
  home.MakeDir("run");
  ASSERT_EQ(chmod(home.Path("run").c_str(), 0770), 0);
  ASSERT_EQ(mkfifo(home.Path("run/KadMutx0.lock").c_str(), 0660), 0);
  ASSERT_EQ(symlink(home.Path("elsewhere").c_str(), home.Path("run/KadMutx1.lock").c_str()), 0);
  for (const char* name : {"Global\\KadMutx0", "Global\\KadMutx1"}) {
    SCOPED_TRACE(name);
    platform::NamedLockHandle lock = nullptr;
    EXPECT_EQ(platform::NamedLockCreate(name, nullptr, &lock), platform::kErrorNotRegularFile);
    EXPECT_EQ(platform::NamedLockOpen(name, &lock), platform::kErrorNotRegularFile);
  }
  platform::FileLockGuard fifo(home.Path("run/KadMutx0.lock").c_str());
  EXPECT_EQ(fifo.error(), platform::kErrorNotRegularFile);
  EXPECT_FALSE(std::filesystem::exists(home.Path("elsewhere")));
}

// A lock file removed while a waiter has it open: the waiter that gets the old file next must
// not count it as the lock, or it and whoever locks the new file at the path both hold it.
TEST(NamedLockPosixTest, LockFileRemovedUnderAWaiter) {
  dravo_test::TempDir home;
  dravo_test::SetInstallHomeForTest(home.path());
  platform::NamedLockHandle holder = nullptr;
  platform::NamedLockHandle waiter = nullptr;
  ASSERT_EQ(platform::NamedLockCreate("Global\\KadMutx0", nullptr, &holder), platform::kErrorNone);
  ASSERT_EQ(platform::NamedLockCreate("Global\\KadMutx0", nullptr, &waiter), platform::kErrorNone);
  ASSERT_EQ(platform::NamedLockWait(holder), platform::kErrorNone);
  const std::string path = home.Path("run/KadMutx0.lock");
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(platform::NamedLockRelease(holder), platform::kErrorNone);
  ASSERT_EQ(platform::NamedLockWait(waiter), platform::kErrorNone);
  // A newcomer opens what the path names now: it must find it locked.
  const int newcomer = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0660);
  ASSERT_GE(newcomer, 0);
  EXPECT_NE(flock(newcomer, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(errno, EWOULDBLOCK);
  close(newcomer);
  EXPECT_EQ(platform::NamedLockRelease(waiter), platform::kErrorNone);
  EXPECT_EQ(platform::NamedLockClose(&waiter), platform::kErrorNone);
  EXPECT_EQ(platform::NamedLockClose(&holder), platform::kErrorNone);
}

// Processes counting under the lock while its file is removed every 50 ms, whether it is held,
// waited for or free at the time: no addition is lost.
TEST(NamedLockPosixTest, LockFileRemovedAgainAndAgain) {
  dravo_test::TempDir home;
  dravo_test::SetInstallHomeForTest(home.path());
  constexpr int kChildren = 4;
  constexpr int kRounds = 150;
  const std::string counter = home.Path("counter");
  std::ofstream(counter) << 0;
  dravo_test::ChildProcess children[kChildren];
  for (dravo_test::ChildProcess& child : children) {
    ASSERT_TRUE(StartChild(child, {"count", "Global\\KadMutx0", counter, std::to_string(kRounds)}));
  }
  std::atomic<bool> done = false;
  std::thread remover([&] {
    while (!done) {
      unlink(home.Path("run/KadMutx0.lock").c_str());
      platform::SleepMs(50);
    }
  });
  for (dravo_test::ChildProcess& child : children) EXPECT_EQ(child.Wait(), 0);
  done = true;
  remover.join();
  long count = 0;
  std::ifstream(counter) >> count;
  EXPECT_EQ(count, kChildren * kRounds);
}

}  // namespace
}  // namespace platform_test
