// The service's pick-up of controller events: each queued event once, as an event record of
// its controller, nothing from before the service started, and a replaced device read anew.
#include "tools/dravo-evtd/controller_events.h"

#include <gtest/gtest.h>

#include "emulator/control.h"
#include "emulator/derive.h"
#include "emulator/scenario/installation.h"
#include "tests/support/temp_dir.h"

namespace evtd {
namespace {

void FailDisk(const std::string& dir, int port, std::uint8_t slot) {
  std::string error;
  ASSERT_TRUE(emu::ModifyState(
      dir, port,
      [slot](emu::State& s) {
        for (emu::Disk& disk : s.disks) {
          if (disk.slot == slot) disk.state = emu::DiskState::kFailed;
        }
      },
      &error))
      << error;
}

std::vector<std::string> Texts(const std::vector<kad::AenEventRecord>& records) {
  std::vector<std::string> texts;
  for (const kad::AenEventRecord& r : records) {
    texts.push_back("ctlr" + std::to_string(r.ctlrId) + " " + std::to_string(r.eventCode) + " " +
                    r.text);
  }
  return texts;
}

TEST(ControllerEventsTest, EachEventIsTakenOnceFromItsController) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(emu::CreateInstallation(dir.path(), "two-controllers", &error)) << error;
  FailDisk(dir.path(), 0, 1);  // before the service: not delivered
  ControllerEvents events(dir.path());
  EXPECT_TRUE(events.Collect().empty());

  FailDisk(dir.path(), 2, 0);
  ASSERT_TRUE(emu::Tick(dir.path(), 5, &error)) << error;
  const std::vector<kad::AenEventRecord> taken = events.Collect();
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(Texts(taken)[0], "ctlr1 9300 Physical disk in slot 0 failed");
  EXPECT_EQ(taken[0].eventType, 8u);
  EXPECT_EQ(taken[0].deviceType, 0u);
  EXPECT_EQ(taken[0].severity, 3u);
  EXPECT_TRUE(events.Collect().empty());

  // A restarted service starts from the queues' current end.
  ControllerEvents restarted(dir.path());
  EXPECT_TRUE(restarted.Collect().empty());
  FailDisk(dir.path(), 0, 0);
  EXPECT_EQ(Texts(restarted.Collect()).at(0), "ctlr0 9300 Physical disk in slot 0 failed");

  // A new device numbers its events from 1 again: they are all new.
  ASSERT_TRUE(emu::CreateInstallation(dir.path(), "two-controllers", &error)) << error;
  FailDisk(dir.path(), 0, 0);
  EXPECT_EQ(Texts(restarted.Collect()).at(0), "ctlr0 9300 Physical disk in slot 0 failed");
}

}  // namespace
}  // namespace evtd
