// The named system-wide lock: exclusion of other processes and threads, a holder that dies,
// recursion for the owning thread.
#include "platform/named_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/thread.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/platform/ipc_child.h"

namespace platform_test {
namespace {

using platform::NamedLockHandle;

constexpr const char* kSddl =
    "D:(D;OICI;GA;;;BG)(D;OICI;GA;;;AN)(A;OICI;GRGWGX;;;AU)(A;OICI;GA;;;BA)";

// Gives each test one lock that is already created but not held. The process id in the name keeps
// test runs going on at the same time from sharing a lock.
class NamedLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dravo_test::SetInstallHomeForTest(home_.path());
    name_ = "Global\\KadMutxTest" + std::to_string(platform::CurrentProcessId());
    ASSERT_EQ(platform::NamedLockCreate(name_.c_str(), kSddl, &lock_), platform::kErrorNone);
  }
  void TearDown() override {
    // The handle is null when creation failed in SetUp, because TearDown runs after a fatal
    // failure there too.
    if (lock_ != nullptr) {
      EXPECT_EQ(platform::NamedLockClose(&lock_), platform::kErrorNone);
    }
  }

  // Waits on the lock from another thread; `acquired` turns true once it has it.
  std::thread WaitInThread(NamedLockHandle lock, std::atomic<bool>& acquired) {
    // The handle is copied but the flag is captured by reference, so the caller has to join the
    // thread before the flag goes out of scope. The flag is set while the lock is held, and the
    // lock is released before the thread ends.
    return std::thread([lock, &acquired] {
      EXPECT_EQ(platform::NamedLockWait(lock), platform::kErrorNone);
      acquired = true;
      EXPECT_EQ(platform::NamedLockRelease(lock), platform::kErrorNone);
    });
  }

  dravo_test::TempDir home_;
  std::string name_;
  NamedLockHandle lock_ = nullptr;
};

TEST_F(NamedLockTest, ExcludesASecondProcess) {
  ASSERT_EQ(platform::NamedLockWait(lock_), platform::kErrorNone);
  const std::string marker = home_.Path("taken");
  dravo_test::ChildProcess child;
  ASSERT_TRUE(StartChild(child, {"take-lock", name_, marker}));
  // Gives the child time to start and reach the lock. Had the lock let it through, the marker
  // would show up in this interval.
  platform::SleepMs(300);
  EXPECT_FALSE(std::filesystem::exists(marker));
  ASSERT_EQ(platform::NamedLockRelease(lock_), platform::kErrorNone);
  // Comes after the release, since a child still blocked on the lock could not exit and this wait
  // would not return.
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(NamedLockTest, IsFreeAgainWhenItsHolderDies) {
  const std::string marker = home_.Path("held");
  dravo_test::ChildProcess child;
  ASSERT_TRUE(StartChild(child, {"hold-lock", name_, marker}));
  // The child has to hold the lock before the waiter starts; otherwise the waiter could take the
  // free lock first and the check below would fail.
  ASSERT_TRUE(WaitForFile(marker));
  std::atomic<bool> acquired{false};
  std::thread waiter = WaitInThread(lock_, acquired);
  platform::SleepMs(200);
  EXPECT_FALSE(acquired);
  // The child gets no chance to release the lock, so the join below returns only if the lock is
  // freed by its holder's death. The waiter also expects a plain kErrorNone, with no sign that the
  // holder died.
  child.Kill();
  waiter.join();
  EXPECT_TRUE(acquired);
}

TEST_F(NamedLockTest, RecursiveForItsOwnerThreadAndExcludesOthers) {
  ASSERT_EQ(platform::NamedLockWait(lock_), platform::kErrorNone);
  ASSERT_EQ(platform::NamedLockWait(lock_), platform::kErrorNone);
  platform::SysError otherRelease = platform::kErrorNone;
  // Ownership belongs to the thread and not to the handle or the process, so the same handle is
  // refused when used from another thread.
  std::thread([&] { otherRelease = platform::NamedLockRelease(lock_); }).join();
  EXPECT_EQ(otherRelease, platform::kErrorNotOwner);

  std::atomic<bool> acquired{false};
  std::thread waiter = WaitInThread(lock_, acquired);
  ASSERT_EQ(platform::NamedLockRelease(lock_), platform::kErrorNone);
  platform::SleepMs(200);
  EXPECT_FALSE(acquired);  // still held at the first level
  ASSERT_EQ(platform::NamedLockRelease(lock_), platform::kErrorNone);
  waiter.join();
  EXPECT_TRUE(acquired);
  // The two waits were matched by two releases and the waiter has released as well, so nobody
  // holds the lock and a further release is refused.
  EXPECT_EQ(platform::NamedLockRelease(lock_), platform::kErrorNotOwner);
}

TEST_F(NamedLockTest, ThreadThatEndsHoldingItHandsItOn) {
  // The thread ends without a release. The next wait returns kErrorNone, unlike MutexWait, which
  // reports 1 when it takes over an abandoned mutex.
  std::thread([&] { EXPECT_EQ(platform::NamedLockWait(lock_), platform::kErrorNone); }).join();
  EXPECT_EQ(platform::NamedLockWait(lock_), platform::kErrorNone);
  EXPECT_EQ(platform::NamedLockRelease(lock_), platform::kErrorNone);
}

TEST_F(NamedLockTest, OpenFindsTheExistingLockOnly) {
  NamedLockHandle opened = nullptr;
  // This second handle refers to the lock that SetUp created. Closing it sets it to null and
  // leaves lock_ to be closed by TearDown.
  ASSERT_EQ(platform::NamedLockOpen(name_.c_str(), &opened), platform::kErrorNone);
  ASSERT_EQ(platform::NamedLockWait(opened), platform::kErrorNone);
  EXPECT_EQ(platform::NamedLockRelease(opened), platform::kErrorNone);
  EXPECT_EQ(platform::NamedLockClose(&opened), platform::kErrorNone);
  EXPECT_EQ(opened, nullptr);

  const std::string missing = name_ + "Missing";
  // Opening does not create a lock that is missing, and the handle stays null on failure.
  EXPECT_EQ(platform::NamedLockOpen(missing.c_str(), &opened), platform::kErrorFileNotFound);
  EXPECT_EQ(opened, nullptr);
}

TEST_F(NamedLockTest, NullArguments) {
  NamedLockHandle none = nullptr;
  // The two failed creations are checked just for being errors; the calls that take a handle must
  // return the exact code for an invalid one.
  EXPECT_NE(platform::NamedLockCreate(nullptr, kSddl, &none), platform::kErrorNone);
  EXPECT_NE(platform::NamedLockCreate(name_.c_str(), kSddl, nullptr), platform::kErrorNone);
  EXPECT_EQ(platform::NamedLockWait(nullptr), platform::kErrorInvalidHandle);
  EXPECT_EQ(platform::NamedLockRelease(nullptr), platform::kErrorInvalidHandle);
  EXPECT_EQ(platform::NamedLockClose(nullptr), platform::kErrorInvalidHandle);
  EXPECT_EQ(platform::NamedLockClose(&none), platform::kErrorInvalidHandle);
}

}  // namespace
}  // namespace platform_test
