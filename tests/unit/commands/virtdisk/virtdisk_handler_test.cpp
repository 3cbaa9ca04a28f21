// The virtual disk handler against a scripted library: the frame's log lines and its session on
// every path, and the verb rules the emulated controller cannot be made to reach (a failure on
// one controller beside a success on another, a failed query the one-disk resync goes past).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/target_handlers.h"
#include "platform/log.h"
#include "tests/support/commands/scripted_library.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_log.h"

namespace {

using namespace controller_test;

constexpr StatusCode kAdapterRefusal = 0x05260200;

class VirtdiskHandler : public ScriptedLibrary {
 protected:
  void SetUp() override {
    ScriptedLibrary::SetUp();
    dravo_test::EnableTestLog(home_, "Dravo");
    dravo_test::SetInstallHomeForTest(home_.path());
    LogInit("Dravo", nullptr);
  }
  void TearDown() override {
    LogClose();
    dravo_test::ClearInstallHomeForTest();
    ScriptedLibrary::TearDown();
  }

  bool logged(const std::string& line) {
    LogClose();
    const bool found = dravo_test::ReadTestLog(home_, "Dravo").find(line) != std::string::npos;
    LogInit("Dravo", nullptr);
    return found;
  }

  // Runs execute and format as the run does; what they and the records print.
  std::string run(std::initializer_list<const char*> args, StatusCode expected) {
    ParsedCommand& parsed = command(args);
    StatusCode code = fe::kUnknownError;
    std::string out = output_of([&] { code = execute_virtdisk(parsed, gResultRecords); });
    EXPECT_EQ(code, expected);
    if (code != fe::kSuccess) return out;
    EXPECT_EQ(format_virtdisk(parsed, gResultRecords), fe::kSuccess);
    return out + printed_records();
  }

  // Every listed virtual disk of every controller is `ids`.
  void list_disks(std::vector<std::uint32_t> ids) {
    answer_per_controller<kad::VdList>(kad::kApiGetVdiskList, [ids](std::uint8_t, kad::VdList& l) {
      l.vdCount = static_cast<std::uint8_t>(ids.size());
      for (std::size_t i = 0; i < ids.size(); ++i) l.vdId[i] = ids[i];
      return 0u;
    });
  }

  dravo_test::TempDir home_;
};

TEST_F(VirtdiskHandler, FrameLogsAndClosesTheSessionOnEveryPath) {
  answer(kad::kApiGetContrList, [](void*, void*) { return kAdapterRefusal; });
  EXPECT_EQ(run({"show", "ctlr0/vdisk0"}, kAdapterRefusal).substr(0, 12), "0x05260200: ");
  EXPECT_TRUE(logged("KadLib call to get controller list failed. Ret Value:86376960"));
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);

  SetUp();
  list_controllers({});
  run({"show", "ctlr0/vdisk0"}, fe::kNoControllerAttached);
  EXPECT_TRUE(logged("No Controller attached. Ret Value:268501016"));
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);

  SetUp();
  list_controllers({0, 2});
  run({"show", "ctlr1/vdisk0"}, fe::kControllerNotFound);
  EXPECT_TRUE(logged("Controller found. Count:2"));
  EXPECT_TRUE(logged("User input controller number does not match: Return code:268501007"));
  EXPECT_EQ(calls_of(kad::kApiGetVdiskList), 0);
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);

  SetUp();
  list_controllers({0, 2});
  list_disks({});
  run({"show", "ctlr2/vdisk0"}, fe::kVirtualDiskNotFound);
  EXPECT_TRUE(logged("Single controller input by user: Controller id:2"));
  EXPECT_TRUE(logged("Command verb:show"));
  EXPECT_TRUE(logged("VD not found. VD Count:0.Return code 268501005."));
  EXPECT_TRUE(logged("Return value from execute function:268501005"));
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);
  EXPECT_EQ(gControllerList, nullptr);

  SetUp();
  answer(kad::kApiInit, [](void*, void*) { return kad::kStatusRequestFailed; });
  run({"show", "ctlr0/vdisk0"}, kad::kStatusRequestFailed);
  EXPECT_TRUE(logged("KadLib Initialization Failed."));
  EXPECT_EQ(calls_of(kad::kApiGetContrList), 0);
}

// One controller's failure does not hide another's disk, and a disk whose properties could not be
// read is not shown from what the call left behind.
TEST_F(VirtdiskHandler, ShowOfOneDiskOnEveryController) {
  list_controllers({0, 1});
  list_disks({4});
  answer(kad::kApiGetVdiskProps, [](void* in, void* out) {
    auto* vd = static_cast<kad::VdProps*>(out);
    vd->vdId = 4;
    vd->pdCount = 2;
    std::memcpy(vd->vdName, "Left", 4);
    return static_cast<kad::DeviceIdRequest*>(in)->ctlrId == 0 ? kAdapterRefusal : 0u;
  });
  const std::string out = run({"show", "ctlr'*'/vdisk4", "vdname"}, fe::kSuccess);
  EXPECT_EQ(out.substr(0, 12), "0x05260200: ");
  EXPECT_EQ(out.find("on Controller 0"), std::string::npos) << out;
  EXPECT_NE(out.find("Properties of Virtual Disk 4 on Controller 1"), std::string::npos) << out;
  EXPECT_TRUE(logged("KadLib is failed to get VD properties. Ctlr Id:0.Return code 86376960."));
  EXPECT_TRUE(logged("VD fount:4."));
}

// A named disk goes past a failed task query and a failed flags query; every disk skips both.
TEST_F(VirtdiskHandler, ResyncPastFailedQueries) {
  struct Case {
    const char* target;
    StatusCode lrc;
    StatusCode flags;
    StatusCode expected;
    int resyncs;
  };
  const Case cases[] = {
      {"ctlr0/vdisk1", kAdapterRefusal, 0, fe::kSuccess, 1},
      {"ctlr0/vdisk1", 0, kAdapterRefusal, fe::kNotResyncCandidate, 0},
      {"ctlr0/vdisk'*'", kAdapterRefusal, 0, kAdapterRefusal, 0},
      {"ctlr0/vdisk'*'", 0, kAdapterRefusal, kAdapterRefusal, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.lrc) + " " +
                 std::to_string(c.flags));
    SetUp();
    list_controllers({0});
    list_disks({1});
    answer(kad::kApiGetLrcDetail, [&](void*, void* out) {
      static_cast<kad::LrcStatus*>(out)->percentComplete = 0;
      return c.lrc;
    });
    answer(kad::kApiGetResourceFlags, [&](void*, void* out) {
      *static_cast<std::uint8_t*>(out) = kad::kVdFlagResyncCandidate;
      return c.flags;
    });
    answer(kad::kApiResyncVdisk, [](void*, void*) { return 0u; });
    run({"resync", c.target}, c.expected);
    EXPECT_EQ(calls_of(kad::kApiResyncVdisk), c.resyncs);
  }
}

// Nothing deleted: a failed last call names the status, before a boot disk that was kept.
TEST_F(VirtdiskHandler, DeleteStatusWhenNothingWent) {
  list_controllers({0});
  list_disks({0, 1});
  answer(kad::kApiGetVdiskProps, [](void* in, void* out) {
    static_cast<kad::VdProps*>(out)->bootVd = static_cast<kad::DeviceIdRequest*>(in)->deviceId == 0;
    return 0u;
  });
  answer(kad::kApiDeleteVdisk, [](void*, void*) { return kad::kStatusPartitionFound; });
  run({"delete", "ctlr0/vdisk'*'"}, kad::kStatusPartitionFound);
  EXPECT_TRUE(logged("ERROR : Boot Disk found,can not delete"));

  SetUp();
  list_controllers({0});
  list_disks({0, 1});
  answer(kad::kApiGetVdiskProps, [](void* in, void* out) {
    static_cast<kad::VdProps*>(out)->bootVd = static_cast<kad::DeviceIdRequest*>(in)->deviceId == 1;
    return 0u;
  });
  answer(kad::kApiDeleteVdisk, [](void*, void*) { return kad::kStatusPartitionFound; });
  run({"delete", "ctlr0/vdisk'*'"}, fe::kBootVolumeSet);
}

}  // namespace
