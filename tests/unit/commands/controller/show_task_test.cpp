// showtask through the handler frame: the calls per virtual disk, what ends the command, and the
// records the filters leave.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

#include "commands/target_handlers.h"
#include "tests/support/commands/scripted_library.h"

namespace {

using namespace controller_test;

struct Task {
  std::uint32_t kind;
  std::uint32_t status;
  std::uint8_t percent;
};

class ShowTask : public ScriptedLibrary {
 protected:
  // Controller 0 with these virtual disks and tasks (a kind of 0 is no task).
  void disks(std::vector<std::uint32_t> ids, std::map<std::uint32_t, Task> tasks) {
    list_controllers({0});
    answer_per_controller<kad::VdList>(kad::kApiGetVdiskList,
                                       [ids](std::uint8_t, kad::VdList& list) {
                                         list.vdCount = static_cast<std::uint8_t>(ids.size());
                                         for (std::size_t i = 0; i < ids.size(); ++i)
                                           list.vdId[i] = ids[i];
                                         return 0u;
                                       });
    answer(kad::kApiGetLrcDetail, [tasks](void* in, void* out) {
      const auto* device = static_cast<const kad::DeviceIdRequest*>(in);
      EXPECT_EQ(device->deviceType, kad::kDeviceTypeVirtualDisk);
      auto* status = static_cast<kad::LrcStatus*>(out);
      const auto task = tasks.find(device->deviceId);
      if (task == tasks.end()) return 0u;
      status->taskKind = task->second.kind;
      status->taskStatus = task->second.status;
      status->percentComplete = task->second.percent;
      return 0u;
    });
  }

  std::string shown(std::initializer_list<const char*> args) {
    ParsedCommand& showtask = command(args);
    EXPECT_EQ(execute_controller(showtask, gResultRecords), 0u);
    EXPECT_EQ(format_controller(showtask, gResultRecords), 0u);
    return printed_records();
  }
};

const std::string kTitle = "Task running on Controller 0\n===============================\n";

std::string task_lines(int vd, const char* name, const char* status, int progress) {
  char lines[256];
  std::snprintf(lines, sizeof lines,
                "Virtual Disk Id:               %d\nTask Name:                     %s\n"
                "Status:                        %s\nProgress:                      %d\n",
                vd, name, status, progress);
  return lines;
}

TEST_F(ShowTask, NoVirtualDisks) {
  disks({}, {});
  EXPECT_EQ(execute_controller(command({"showtask", "ctlr0"}), gResultRecords), fe::kNoTaskRunning);
  EXPECT_EQ(calls_of(kad::kApiGetLrcDetail), 0);
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);
}

TEST_F(ShowTask, AnyFailingCallFailsTheCommand) {
  disks({0, 1}, {{0, {6, 1, 37}}});
  answer(kad::kApiGetLrcDetail, [](void* in, void*) {
    return static_cast<const kad::DeviceIdRequest*>(in)->deviceId == 1 ? 0x05258000u : 0u;
  });
  ParsedCommand& showtask = command({"showtask", "ctlr0"});
  const std::string out =
      output_of([&] { EXPECT_EQ(execute_controller(showtask, gResultRecords), 0x05258000u); });
  EXPECT_EQ(out.substr(0, 12), "0x05258000: ");
  EXPECT_EQ(showtask.resultBlock, nullptr);

  // The list call fails and nothing was read: its status, whether the failing controller comes
  // before or after one without virtual disks.
  for (const std::uint8_t failing : std::initializer_list<std::uint8_t>{0, 1}) {
    SCOPED_TRACE(failing);
    SetUp();
    list_controllers({0, 1});
    answer_per_controller<kad::VdList>(kad::kApiGetVdiskList,
                                       [failing](std::uint8_t ctlr, kad::VdList&) {
                                         return ctlr == failing ? kad::kStatusRequestFailed : 0u;
                                       });
    EXPECT_EQ(execute_controller(command({"showtask", "ctlr'*'"}), gResultRecords),
              kad::kStatusRequestFailed);
  }
}

TEST_F(ShowTask, TasksDisksWithoutTasksAndAnUnknownLastTask) {
  disks({0, 1, 2}, {{0, {6, 1, 37}}, {2, {2, 0, 60}}});
  EXPECT_EQ(shown({"showtask", "ctlr0"}), kTitle + task_lines(0, "Rebuild", "In-Progress", 37) +
                                              "\n" + task_lines(2, "Resync", "Completed", 100) +
                                              "\n");

  SetUp();
  disks({0, 1}, {{0, {6, 1, 37}}, {1, {3, 1, 5}}});
  EXPECT_EQ(shown({"showtask", "ctlr0"}), "No background task is running on Controller0\n");

  SetUp();
  disks({0, 1}, {});
  EXPECT_EQ(shown({"showtask", "ctlr0"}), "No background task is running on Controller0\n");
}

TEST_F(ShowTask, FiltersJudgeEveryTaskAloneAndKeepThemLastFirst) {
  disks({0, 1, 2}, {{0, {6, 1, 37}}, {1, {2, 1, 10}}, {2, {6, 1, 80}}});
  EXPECT_EQ(shown({"showtask", "ctlr0", "taskname==rebuild"}),
            kTitle + task_lines(2, "Rebuild", "In-Progress", 80) + "\n" +
                task_lines(0, "Rebuild", "In-Progress", 37) + "\n\n");
  EXPECT_EQ(gResultRecords[0].itemCount, 10);

  SetUp();
  disks({0, 1, 2}, {{0, {6, 1, 37}}, {1, {2, 1, 10}}, {2, {6, 1, 80}}});
  EXPECT_EQ(shown({"showtask", "ctlr0", "progress", "virtualdiskid==1"}),
            kTitle + "Progress:                      10\n\n\n");
}

TEST_F(ShowTask, FiltersThatRejectEveryTask) {
  disks({0, 1}, {{0, {6, 1, 37}}, {1, {7, 1, 10}}});
  ParsedCommand& showtask = command({"showtask", "ctlr0", "status==failed"});
  ASSERT_EQ(execute_controller(showtask, gResultRecords), 0u);
  EXPECT_EQ(format_controller(showtask, gResultRecords), fe::kFilterValueMismatch);
  EXPECT_EQ(gResultRecords[0].filterMatched, 0);
  EXPECT_EQ(gResultRecords[0].physicalDiskId, 1u) << "the last disk judged";
}

}  // namespace
