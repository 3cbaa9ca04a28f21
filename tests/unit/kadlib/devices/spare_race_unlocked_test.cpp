// Linked with a controller lock that is never taken (tests/support/kadlib/no_controller_lock.cpp):
// the two processes' cycles interleave and the controller refuses every change built from a copy
// another process made stale, applying none of them.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/unit/kadlib/devices/spare_race.h"

namespace kadlib_test {
namespace {

TEST_F(SpareRaceTest, WithoutTheLockTheControllerCatchesTheInterleaving) {
  Install("default");
  const std::uint32_t before = State(0).config_sequence;
  const std::vector<Outcome> outcomes = Race();
  int stale = 0;
  for (const Outcome& o : outcomes) stale += o.creates.stale + o.removes.stale;
  EXPECT_GT(stale, 0);
  ExpectConsistent(before, outcomes);
  std::printf("stale copies refused without the lock: %d of %d calls\n", stale, 4 * kCycles);
}

}  // namespace
}  // namespace kadlib_test
