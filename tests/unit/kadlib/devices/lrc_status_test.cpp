// The background tasks of one device (index 47) and of the whole controller (index 48).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/control.h"
#include "emulator/ioasc.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using LrcStatusTest = EmulatedLibrary;

constexpr std::uint32_t kDiskHandle = 0x00010000;  // the emulator's handle of the disk in slot 0

kad::StatusCode GetLrc(std::uint32_t deviceType, std::uint32_t deviceId, kad::LrcStatus* lrc) {
  kad::DeviceIdRequest request{0, {}, deviceId, deviceType};
  *lrc = {};
  lrc->taskKind = 0xEE;
  return KadInvokeMethod(kad::kApiGetLrcDetail, &request, lrc);
}

kad::StatusCode GetAllLrc(kad::AllLrcStatus* all) {
  kad::CtlrIdRequest request{0};
  *all = {};
  all->lrcCount = 0xEE;
  return KadInvokeMethod(kad::kApiGetAllLrcDetail, &request, all);
}

emu::Task MakeTask(std::uint8_t command, std::uint16_t arrayId, std::uint32_t handle,
                   emu::TaskStatus status = emu::TaskStatus::kInProgress,
                   std::uint32_t elapsed = 0) {
  emu::Task task;
  task.command = command;
  task.array_id = arrayId;
  task.handle = handle;
  task.status = status;
  task.elapsed = elapsed;
  return task;
}

void ExpectLrc(const kad::LrcStatus& lrc, std::uint32_t deviceId, std::uint32_t objectKind,
               std::uint32_t taskKind, std::uint32_t status, std::uint8_t percent,
               const char* why = "") {
  SCOPED_TRACE(why);
  EXPECT_EQ(lrc.deviceId, deviceId);
  EXPECT_EQ(lrc.objectKind, objectKind);
  EXPECT_EQ(lrc.taskKind, taskKind);
  EXPECT_EQ(lrc.taskStatus, status);
  EXPECT_EQ(lrc.percentComplete, percent);
}

TEST_F(LrcStatusTest, RebuildOfAVirtualDiskAndOfItsTargetDisk) {
  Open("rebuild-running", [](emu::State& s) { s.tasks[0].elapsed = 42; });
  kad::LrcStatus lrc;
  ASSERT_EQ(GetLrc(kad::kDeviceTypeVirtualDisk, 0, &lrc), kad::kStatusSuccess);
  ExpectLrc(lrc, 0, kad::kDeviceTypeVirtualDisk, 6, kad::kTaskInProgress, 42);
  ASSERT_EQ(GetLrc(kad::kDeviceTypePhysicalDisk, kad::MakeCompositePdId(0, 3), &lrc),
            kad::kStatusSuccess);
  ExpectLrc(lrc, 3, kad::kDeviceTypeVirtualDisk, 6, kad::kTaskInProgress, 42);
  ASSERT_EQ(GetLrc(kad::kDeviceTypePhysicalDisk, kad::MakeCompositePdId(0, 1), &lrc),
            kad::kStatusSuccess);
  ExpectLrc(lrc, 1, 0, 0, 0, 0, "a member that is not being rebuilt has no task");

  std::string error;
  ASSERT_TRUE(emu::Tick(home_.path(), 58, &error)) << error;
  ASSERT_EQ(GetLrc(kad::kDeviceTypeVirtualDisk, 0, &lrc), kad::kStatusSuccess);
  ExpectLrc(lrc, 0, kad::kDeviceTypeVirtualDisk, 6, kad::kTaskCompleted, 100);
  EXPECT_EQ(Count(0, IoaKey(0xCB)), 3u + 1u);
}

// An entry whose two handle fields differ: the task queries go by the second one (offset 28),
// the rebuild check by the first (offset 16).
TEST_F(LrcStatusTest, EntryWhoseHandleFieldsDiffer) {
  Open("rebuild-running", [](emu::State& s) {
    s.tasks[0].elapsed = 42;
    s.tasks[0].listed_handle = 0x00010001;  // slot 1; the rebuild runs onto slot 3
  });
  kad::LrcStatus lrc;
  ASSERT_EQ(GetLrc(kad::kDeviceTypePhysicalDisk, kad::MakeCompositePdId(0, 1), &lrc),
            kad::kStatusSuccess);
  ExpectLrc(lrc, 1, kad::kDeviceTypeVirtualDisk, 6, kad::kTaskInProgress, 42);
  ASSERT_EQ(GetLrc(kad::kDeviceTypePhysicalDisk, kad::MakeCompositePdId(0, 3), &lrc),
            kad::kStatusSuccess);
  ExpectLrc(lrc, 3, 0, 0, 0, 0, "the second handle names another disk");
  kad::PdProps pd{};
  kad::DeviceIdRequest request{0, {}, kad::MakeCompositePdId(0, 3), kad::kDeviceTypePhysicalDisk};
  ASSERT_EQ(KadInvokeMethod(kad::kApiGetPdiskProps, &request, &pd), kad::kStatusSuccess);
  EXPECT_EQ(pd.rebuilding, 1u);
}

TEST_F(LrcStatusTest, OneDeviceReportsItsLastCompletedOrRunningTask) {
  Open("rebuild-running", [](emu::State& s) {
    s.tasks.clear();
    s.tasks.push_back(MakeTask(0xF3, 0, 0x00020000, emu::TaskStatus::kInProgress, 30));
    s.tasks.push_back(MakeTask(0xF3, 0, 0x00020000, emu::TaskStatus::kCompleted));
    s.tasks.push_back(MakeTask(0xF3, 0, 0x00020000, emu::TaskStatus::kFailed));
  });
  kad::LrcStatus lrc;
  ASSERT_EQ(GetLrc(kad::kDeviceTypeVirtualDisk, 0, &lrc), kad::kStatusSuccess);
  ExpectLrc(lrc, 0, kad::kDeviceTypeVirtualDisk, 4, kad::kTaskCompleted, 100,
            "the completed resync overwrites the running one; the failed one is not reported");

  Modify(0, [](emu::State& s) { s.tasks.erase(s.tasks.begin(), s.tasks.begin() + 2); });
  ASSERT_EQ(GetLrc(kad::kDeviceTypeVirtualDisk, 0, &lrc), kad::kStatusSuccess);
  ExpectLrc(lrc, 0, 0, 0, 0, 0, "only a failed task: none");
}

TEST_F(LrcStatusTest, NoTaskAtAll) {
  Open("boot-and-partitions");
  kad::LrcStatus lrc;
  ASSERT_EQ(GetLrc(kad::kDeviceTypeVirtualDisk, 1, &lrc), kad::kStatusSuccess);
  ExpectLrc(lrc, 0, 0, 0, 0, 0);
  EXPECT_TRUE(Logged("--- No Long Running Command Active."));
  kad::AllLrcStatus all;
  ASSERT_EQ(GetAllLrc(&all), kad::kStatusSuccess);
  EXPECT_EQ(all.lrcCount, 0);
}

TEST_F(LrcStatusTest, PartiallyConfiguredVirtualDiskIsFoundByItsId) {
  Open("rebuild-running", [](emu::State& s) { s.arrays[0].order_id = 0x80; });
  kad::LrcStatus lrc;
  ASSERT_EQ(GetLrc(kad::kDeviceTypeVirtualDisk, 0, &lrc), kad::kStatusSuccess);
  ExpectLrc(lrc, 0, kad::kDeviceTypeVirtualDisk, 6, kad::kTaskInProgress, 40);
}

TEST_F(LrcStatusTest, RefusedLookups) {
  Open("rebuild-running");
  struct Case {
    std::uint32_t deviceType;
    std::uint32_t deviceId;
    kad::StatusCode status;
    const char* logged;
    std::uint64_t requests;
  };
  const Case cases[] = {
      {5, 0, kad::kStatusInvalidInput, " ERROR: invalid Devicetype Provided", 0},
      {kad::kDeviceTypeVirtualDisk, 4, kad::kStatusNotFound, "ERROR : Failed to get Vset Id", 2},
      {kad::kDeviceTypeVirtualDisk, 0x80, kad::kStatusNotFound, "ERROR : Failed to get Vset Id", 0},
      {kad::kDeviceTypePhysicalDisk, kad::MakeCompositePdId(0, 7), kad::kStatusNotFound,
       "ERROR : No Such Physical Disk Found", 0},
  };
  for (const Case& c : cases) {
    ResetCounters();
    kad::LrcStatus lrc;
    EXPECT_EQ(GetLrc(c.deviceType, c.deviceId, &lrc), c.status) << c.logged;
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(lrc.taskKind, 0u);
    EXPECT_EQ(Count(0, IoaKey(0xCB)), 0u);
    if (c.requests != 0) {
      EXPECT_EQ(Requests(), c.requests) << "the two lookups only";
    }
  }
  kad::DeviceIdRequest request{0, {}, 0, kad::kDeviceTypeVirtualDisk};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetLrcDetail, &request, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetAllLrcDetail, &request, nullptr), kad::kStatusInvalidInput);
  request.ctlrId = 1;
  kad::LrcStatus lrc;
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetLrcDetail, &request, &lrc), kad::kStatusInvalidInput);
}

TEST_F(LrcStatusTest, FailedListRequest) {
  Open("rebuild-running");
  AddFault(0, CommandFault(emu::FaultRequest::kIoa, 0xCB, -1, emu::kInvalidRequest));
  kad::LrcStatus lrc;
  EXPECT_EQ(GetLrc(kad::kDeviceTypeVirtualDisk, 0, &lrc), emu::kInvalidRequest);
  EXPECT_EQ(lrc.taskKind, 0u);
  kad::AllLrcStatus all;
  EXPECT_EQ(GetAllLrc(&all), emu::kInvalidRequest);
  EXPECT_EQ(all.lrcCount, 0);
  EXPECT_TRUE(Logged("rc Non zero "));
}

// Every row of the task code table, through the controller's list in list order.
TEST_F(LrcStatusTest, EveryTaskCodeOfTheController) {
  struct Row {
    std::uint8_t command;
    bool onArray;
    std::uint32_t objectKind;
    std::uint32_t taskKind;
  };
  const Row rows[] = {
      {0x04, false, 4, 1}, {0x04, true, 4, 1}, {0xEF, false, 3, 7}, {0xEF, true, 3, 7},
      {0xF1, false, 4, 8}, {0xF1, true, 3, 2}, {0xF2, false, 4, 9}, {0xF2, true, 3, 3},
      {0xF3, false, 3, 4}, {0xF3, true, 3, 4}, {0xF4, false, 3, 4}, {0xF4, true, 3, 4},
      {0xF6, false, 3, 6}, {0xF6, true, 3, 6}, {0x2A, false, 5, 0}, {0x2A, true, 5, 0},
  };
  Open("rebuild-running", [&rows](emu::State& s) {
    s.arrays[0].order_id = 5;
    s.tasks.clear();
    for (const Row& row : rows) {
      s.tasks.push_back(MakeTask(row.command, row.onArray ? 0 : 0xFFFF,
                                 row.onArray ? 0x00020000 : kDiskHandle + 1,
                                 emu::TaskStatus::kInProgress, 25));
    }
  });
  kad::AllLrcStatus all;
  ASSERT_EQ(GetAllLrc(&all), kad::kStatusSuccess);
  ASSERT_EQ(all.lrcCount, std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const Row& row = rows[i];
    ExpectLrc(all.lrc[i], row.onArray ? 5 : kad::MakeCompositePdId(0, 1), row.objectKind,
              row.taskKind, kad::kTaskInProgress, 25);
  }
}

TEST_F(LrcStatusTest, ControllerListsFailedTasksAndDropsUnresolvedOnes) {
  Open("rebuild-running", [](emu::State& s) {
    s.tasks.push_back(MakeTask(0x04, 0xFFFF, 0x00019999));  // a disk no longer there
    s.tasks.push_back(MakeTask(0xF3, 0, 0x00020000, emu::TaskStatus::kFailed));
    s.tasks.push_back(MakeTask(0x04, 0xFFFF, kDiskHandle, emu::TaskStatus::kCompleted));
  });
  kad::AllLrcStatus all;
  ASSERT_EQ(GetAllLrc(&all), kad::kStatusSuccess);
  ASSERT_EQ(all.lrcCount, 3);
  ExpectLrc(all.lrc[0], 0, kad::kDeviceTypeVirtualDisk, 6, kad::kTaskInProgress, 40);
  ExpectLrc(all.lrc[1], 0, kad::kDeviceTypeVirtualDisk, 4, kad::kTaskFailed, 100);
  ExpectLrc(all.lrc[2], 0, kad::kDeviceTypePhysicalDisk, 1, kad::kTaskCompleted, 100);
  EXPECT_TRUE(Logged("ERROR : Failed to get the Pd Composite Id ."));
  EXPECT_TRUE(Logged("DEBUG : Dropping Lrc."));
}

TEST_F(LrcStatusTest, ControllerKeepsAtMost32Tasks) {
  Open("default", [](emu::State& s) {
    for (std::uint32_t i = 0; i < 40; ++i) {
      s.tasks.push_back(
          MakeTask(0x04, 0xFFFF, kDiskHandle + i % 6, emu::TaskStatus::kInProgress, i));
    }
  });
  kad::AllLrcStatus all;
  ASSERT_EQ(GetAllLrc(&all), kad::kStatusSuccess);
  ASSERT_EQ(all.lrcCount, 32);
  EXPECT_EQ(all.lrc[31].deviceId, kad::MakeCompositePdId(0, 31 % 6));
  EXPECT_EQ(all.lrc[31].percentComplete, 31);
}

}  // namespace
}  // namespace kadlib_controller_test
