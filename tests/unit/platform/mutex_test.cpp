// The process-local mutex wrappers and their results.
#include "platform/mutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform_test {
namespace {

// A null pointer and a pointer to a null handle give the same result from MutexClose.
TEST(MutexTest, NullHandles) {
  EXPECT_EQ(MutexWait(nullptr), 3);
  EXPECT_EQ(MutexRelease(nullptr), 3);
  EXPECT_EQ(MutexClose(nullptr), 3);
  MutexHandle none = nullptr;
  EXPECT_EQ(MutexClose(&none), 3);
}

TEST(MutexTest, RecursiveForItsOwnerAndReleasedOnlyByIt) {
  MutexHandle mutex = MutexCreate();
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(MutexRelease(mutex), 1);  // not held
  EXPECT_EQ(MutexWait(mutex), 0);
  EXPECT_EQ(MutexWait(mutex), 0);
  int otherRelease = -1;
  // The mutex is held twice by the test's thread here, and the refused release must not lower that
  // count: the owner still needs exactly two releases, and its third returns 1.
  std::thread([&] { otherRelease = MutexRelease(mutex); }).join();
  EXPECT_EQ(otherRelease, 1);
  EXPECT_EQ(MutexRelease(mutex), 0);
  EXPECT_EQ(MutexRelease(mutex), 0);
  EXPECT_EQ(MutexRelease(mutex), 1);
  EXPECT_EQ(MutexClose(&mutex), 0);
  EXPECT_EQ(mutex, nullptr);
}

TEST(MutexTest, ExcludesOtherThreads) {
  MutexHandle mutex = MutexCreate();
  ASSERT_NE(mutex, nullptr);
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 2000; ++i) {
      platform::MutexGuard guard(mutex);
      // The yield between reading and writing invites another thread in. Without exclusion two
      // threads would store the same value and the total would fall short of 3 * 2000 = 6000.
      long seen = counter;
      std::this_thread::yield();
      counter = seen + 1;
    }
  };
  std::thread a(work), b(work), c(work);
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(counter, 6000);
  EXPECT_EQ(MutexClose(&mutex), 0);
}

TEST(MutexTest, AbandonedMutexIsOwnedButReportedAsFailure) {
  MutexHandle mutex = MutexCreate();
  ASSERT_NE(mutex, nullptr);
  std::thread([&] { EXPECT_EQ(MutexWait(mutex), 0); }).join();
  // The previous owner ended without releasing. The result 1 still means that the caller now holds
  // the mutex, which is why the release below succeeds.
  EXPECT_EQ(MutexWait(mutex), 1);
  EXPECT_EQ(MutexRelease(mutex), 0);
  EXPECT_EQ(MutexClose(&mutex), 0);
}

}  // namespace
}  // namespace platform_test
