// Two processes configure and remove hot spares on one controller at the same time, each on a
// disk of its own. The controller's lock serialises their read-modify-send cycles of the array
// configuration, so none is refused for a stale copy; with the lock switched off the cycles
// interleave and the controller refuses every change built from a copy another process made
// stale, applying none of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "emulator/derive.h"
#include "kadlib/controller_access.h"
#include "platform/clock.h"
#include "platform/install_dir.h"
#include "tests/support/child_process.h"
#include "tests/support/kadlib/disk_fixture.h"

namespace kadlib_test {
namespace {

constexpr int kCycles = 200;  // each a configure and a remove call
constexpr kad::StatusCode kStaleCopy = 0x052C0000;
constexpr std::uint8_t kWorkerSlots[] = {2, 3};

std::string RunFile(const std::string& install, const std::string& name) {
  return install + platform::kPathSeparator + "run" + platform::kPathSeparator + name;
}

bool WaitForFile(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!std::ifstream(path).good()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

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

// The part of each child: "run/spare-race.lock" says whether the lock is used; the child says
// it is ready, waits for the start, alternates its calls, and writes its tally.
void AlternateSpares(std::uint8_t slot) {
  platform::SetSleepHookForTesting([](std::uint32_t) {});
  char install[512];
  if (GetInstallDir(install, sizeof(install)) != 0) std::_Exit(2);
  std::string mode;
  std::ifstream(RunFile(install, "spare-race.lock")) >> mode;
  kad::SetControllerLockDisabledForTesting(mode == "off");
  kad::KadInitInput input{"SpareRace"};
  if (KadInvokeMethod(kad::kApiInit, &input, nullptr) != kad::kStatusSuccess) std::_Exit(3);
  const std::string tag = std::to_string(slot);
  std::ofstream(RunFile(install, "ready-" + tag)) << "ready\n";
  if (!WaitForFile(RunFile(install, "go"))) std::_Exit(4);
  kad::HotSpareRequest request{};
  request.pdCount = 1;
  request.compositePdId[0] = Slot(slot);
  Tally creates;
  Tally removes;
  for (int i = 0; i < kCycles; ++i) {
    creates.Add(KadInvokeMethod(kad::kApiCreateHotSpare, &request, nullptr));
    removes.Add(KadInvokeMethod(kad::kApiDeleteHotSpare, &request, nullptr));
  }
  KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
  std::ofstream(RunFile(install, "tally-" + tag))
      << creates.done << ' ' << creates.stale << ' ' << creates.other << ' ' << removes.done << ' '
      << removes.stale << ' ' << removes.other << '\n';
  std::_Exit(0);
}

TEST(SpareRaceChild, DISABLED_Slot2) { AlternateSpares(kWorkerSlots[0]); }
TEST(SpareRaceChild, DISABLED_Slot3) { AlternateSpares(kWorkerSlots[1]); }

class SpareRaceTest : public DiskFixture {
 protected:
  struct Outcome {
    Tally creates;
    Tally removes;
  };

  // Runs both children on the installed controller with the lock on or off; their tallies in
  // slot order.
  std::vector<Outcome> Race(bool lock) {
    std::ofstream(home_.Path("run/spare-race.lock")) << (lock ? "on" : "off") << '\n';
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

TEST_F(SpareRaceTest, LockSerialisesTheTwoProcesses) {
  Install("default");
  const std::uint32_t before = State(0).config_sequence;
  const std::vector<Outcome> outcomes = Race(true);
  for (const Outcome& o : outcomes) {
    EXPECT_EQ(o.creates.done, kCycles);
    EXPECT_EQ(o.removes.done, kCycles);
  }
  ExpectConsistent(before, outcomes);
}

TEST_F(SpareRaceTest, WithoutTheLockTheControllerCatchesTheInterleaving) {
  Install("default");
  const std::uint32_t before = State(0).config_sequence;
  const std::vector<Outcome> outcomes = Race(false);
  int stale = 0;
  for (const Outcome& o : outcomes) stale += o.creates.stale + o.removes.stale;
  EXPECT_GT(stale, 0);
  ExpectConsistent(before, outcomes);
  std::printf("stale copies refused without the lock: %d of %d calls\n", stale, 4 * kCycles);
}

}  // namespace
}  // namespace kadlib_test
