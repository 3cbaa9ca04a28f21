#include "tests/unit/kadlib/devices/spare_race.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/clock.h"
#include "platform/install_dir.h"

namespace kadlib_test {

bool WaitForFile(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!std::ifstream(path).good()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

namespace {

std::string RunFile(const std::string& install, const std::string& name) {
  return install + platform::kPathSeparator + "run" + platform::kPathSeparator + name;
}

// The part of each child: it says it is ready, waits for the start, alternates its calls, and
// writes its tally.
void AlternateSpares(std::uint8_t slot) {
  platform::SetSleepHookForTesting([](std::uint32_t) {});
  char install[512];
  if (GetInstallDir(install, sizeof(install)) != 0) std::_Exit(2);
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

}  // namespace
}  // namespace kadlib_test
