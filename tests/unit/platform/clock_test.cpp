// The clock, sleep and identity services and their test hooks.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/thread.h"

namespace platform_test {
namespace {

// Kept at namespace scope because the hook below is a lambda without captures and can only reach
// its log this way.
std::vector<std::uint32_t> gSleeps;

TEST(ClockTest, SleepHookReplacesTheWait) {
  gSleeps.clear();
  platform::SetSleepHookForTesting([](std::uint32_t ms) { gSleeps.push_back(ms); });
  auto start = std::chrono::steady_clock::now();
  platform::SleepMs(2000);
  platform::SleepMs(500);
  // The hook must be gone before the last part, which measures a real 20 ms sleep.
  platform::SetSleepHookForTesting(nullptr);
  // The two calls ask for 2.5 s in total, so finishing in under 1 s shows that neither of them
  // waited.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(gSleeps, (std::vector<std::uint32_t>{2000, 500}));
  start = std::chrono::steady_clock::now();
  platform::SleepMs(20);
  // The bound is below the requested 20 ms, which tolerates a wait that ends slightly early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
}

TEST(ClockTest, LocalTimeIsPlausibleAndHookable) {
  platform::LocalTime now = platform::CurrentLocalTime();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
  // 60 is allowed because a leap second can be reported that way.
  EXPECT_TRUE(now.second >= 0 && now.second <= 60);
  platform::SetLocalTimeHookForTesting([] { return platform::LocalTime{2010, 5, 3, 14, 5, 9}; });
  EXPECT_EQ(platform::CurrentLocalTime().minute, 5);
  platform::SetLocalTimeHookForTesting(nullptr);
  // The two clocks are read one after the other and may straddle a second, so a difference of up
  // to 2 s is accepted.
  EXPECT_LE(std::llabs(platform::CurrentUnixTime() - static_cast<long long>(std::time(nullptr))),
            2);
}

TEST(ClockTest, ThreadIdsDifferBetweenThreads) {
  std::uint32_t mine = platform::CurrentThreadId();
  std::uint32_t other = 0;
  // join() makes the thread's write to `other` visible before it is compared below.
  std::thread([&] { other = platform::CurrentThreadId(); }).join();
  EXPECT_NE(mine, 0u);
  EXPECT_NE(other, mine);
  EXPECT_EQ(platform::CurrentThreadId(), mine);
  EXPECT_NE(platform::CurrentProcessId(), 0u);
}

}  // namespace
}  // namespace platform_test
