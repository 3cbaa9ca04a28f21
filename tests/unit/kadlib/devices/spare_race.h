// Two processes configure and remove hot spares on one controller at the same time, each on a
// disk of its own: the children and the fixture that runs them, shared by the test linked with
// the controller's lock (spare_race_test.cpp) and the one linked without it
// (spare_race_unlocked_test.cpp). Each child runs the library of the executable it is part of.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "emulator/derive.h"
#include "tests/support/child_process.h"
#include "tests/support/kadlib/disk_fixture.h"

namespace kadlib_test {

inline constexpr int kCycles = 200;  // each a configure and a remove call
inline constexpr kad::StatusCode kStaleCopy = 0x052C0000;
inline constexpr std::uint8_t kWorkerSlots[] = {2, 3};

struct Tally {
  int done = 0;   // calls that succeeded
  int stale = 0;  // refused for a stale copy
  int other = 0;  // failed otherwise (a remove after a refused configure)
  void Add(kad::StatusCode status) {
    if (status == kad::kStatusSuccess) {
      ++done;
    } else if (status == kStaleCopy) {
      ++stale;
    } else {
      ++other;
    }
  }
};

// Waits up to two minutes for `path` to exist.
bool WaitForFile(const std::string& path);

class SpareRaceTest : public DiskFixture {
 protected:
  struct Outcome {
    Tally creates;
    Tally removes;
  };

  // Runs both children on the installed controller; their tallies in slot order.
  std::vector<Outcome> Race() {
    dravo_test::ChildProcess children[2];
    for (int i = 0; i < 2; ++i) {
      const std::string name = "SpareRaceChild.DISABLED_Slot" + std::to_string(kWorkerSlots[i]);
      EXPECT_TRUE(children[i].Start(dravo_test::SelfExecutablePath(),
                                    {"--gtest_also_run_disabled_tests", "--gtest_filter=" + name}));
    }
    for (std::uint8_t slot : kWorkerSlots) {
      EXPECT_TRUE(WaitForFile(home_.Path("run/ready-" + std::to_string(slot))));
    }
    std::ofstream(home_.Path("run/go")) << "go\n";
    std::vector<Outcome> outcomes;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(children[i].Wait(), 0);
      Outcome o;
      std::ifstream(home_.Path("run/tally-" + std::to_string(kWorkerSlots[i]))) >> o.creates.done >>
          o.creates.stale >> o.creates.other >> o.removes.done >> o.removes.stale >>
          o.removes.other;
      EXPECT_EQ(o.creates.done + o.creates.stale + o.creates.other, kCycles);
      EXPECT_EQ(o.removes.done + o.removes.stale + o.removes.other, kCycles);
      outcomes.push_back(o);
    }
    return outcomes;
  }

  // The controller applied exactly the changes reported done: one configuration change each,
  // and each disk is a spare exactly when its last done change made it one.
  void ExpectConsistent(std::uint32_t sequenceBefore, const std::vector<Outcome>& outcomes) {
    const emu::State state = State(0);
    std::uint32_t done = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      const Outcome& o = outcomes[i];
      done += static_cast<std::uint32_t>(o.creates.done + o.removes.done);
      const int spares = o.creates.done - o.removes.done;
      EXPECT_TRUE(spares == 0 || spares == 1) << spares;
      EXPECT_EQ(emu::FindDiskInSlot(state, kWorkerSlots[i])->hot_spare, spares == 1);
    }
    EXPECT_EQ(state.config_sequence, sequenceBefore + done);
    for (const emu::Disk& disk : state.disks) {
      EXPECT_EQ(disk.state, emu::DiskState::kActive);
      if (disk.slot != kWorkerSlots[0] && disk.slot != kWorkerSlots[1]) {
        EXPECT_FALSE(disk.hot_spare);
      }
    }
    EXPECT_TRUE(state.arrays.empty());
  }
};

}  // namespace kadlib_test
