// With the controller's lock the two processes' read-modify-send cycles of the array
// configuration are serialised, so none is refused for a stale copy.
#include <gtest/gtest.h>

#include "tests/unit/kadlib/devices/spare_race.h"

namespace kadlib_test {
namespace {

TEST_F(SpareRaceTest, LockSerialisesTheTwoProcesses) {
  Install("default");
  const std::uint32_t before = State(0).config_sequence;
  const std::vector<Outcome> outcomes = Race();
  for (const Outcome& o : outcomes) {
    EXPECT_EQ(o.creates.done, kCycles);
    EXPECT_EQ(o.removes.done, kCycles);
  }
  ExpectConsistent(before, outcomes);
}

}  // namespace
}  // namespace kadlib_test
