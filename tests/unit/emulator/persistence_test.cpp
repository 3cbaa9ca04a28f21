// Persistence and the device backend: the state lives in the installation's state file, every
// process (here: every PortState on the file) sees the changes of the others, nothing is lost
// when two change it at once, and a reader never sees a torn file.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "emulator/control.h"
#include "emulator/counters.h"
#include "emulator/device_backend.h"
#include "emulator/paths.h"
#include "emulator/port_state.h"
#include "emulator/registry.h"
#include "emulator/scenario/installation.h"
#include "tests/support/child_process.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"
#include "tests/support/emulator/packets.h"

namespace emu::test {
namespace {

// Checks that a controller's state survives in its state file and stays consistent between several
// users of it. Most tests create an installation from a named scenario in a temporary directory,
// change it through a port view, a device or the control calls, and then read it back through a
// fresh view. State changes made by a transaction reach the file at once, whereas request counts
// stay in memory until a flush or until the device closes. The order of closing, flushing and
// reading therefore decides which counts a test sees. The key below selects the counter of the
// INQUIRY that the tests send.
constexpr std::uint32_t kInquiryKey = CounterKey(CounterKind::kScsi, 0x12);

// Binary mode keeps the bytes as stored, so two readings can be compared exactly and the text can
// be cut by size. A file that cannot be opened gives an empty string, not an error.
std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A second view of the same file, as another process would have it.
std::shared_ptr<PortState> OtherProcess(const std::string& dir, int port) {
  return PortState::FromFile(StateFilePath(dir, port), LockFilePath(dir, port));
}

platform::SysError SendInquiry(PortState& port, Bytes* answer = nullptr) {
  Bytes packet =
      IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x12, 0, 0, 0, 100}), 100);
  std::uint32_t returned = 0;
  const platform::SysError error = port.Execute(platform::kIoctlScsiMiniport, packet, returned);
  if (error == platform::kErrorNone) {
    EXPECT_EQ(returned, packet.size());
  }
  if (answer != nullptr) *answer = packet;
  return error;
}

TEST(PersistenceTest, InitMakesACompleteInstallation) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "two-controllers", &error)) << error;
  for (const char* sub : {"conf", "log", "run", "emu"})
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(dir.path()) / sub)) << sub;
  // Port numbers may have gaps: this scenario has controllers at 0 and 2 and none at 1.
  EXPECT_EQ(EmulatedPorts(dir.path()), (std::vector<int>{0, 2}));
  // Replacing it leaves no port of the old scenario behind.
  ASSERT_TRUE(CreateInstallation(dir.path(), "default", &error)) << error;
  EXPECT_EQ(EmulatedPorts(dir.path()), (std::vector<int>{0}));
  // The "none" scenario still makes a valid installation, just one without ports.
  ASSERT_TRUE(CreateInstallation(dir.path(), "none", &error)) << error;
  EXPECT_TRUE(EmulatedPorts(dir.path()).empty());
}

TEST(PersistenceTest, ChangesReachTheFileAndOtherProcesses) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "default", &error)) << error;
  const auto first = OtherProcess(dir.path(), 0);
  const auto second = OtherProcess(dir.path(), 0);
  State before;
  // The second view reads the state before the change, so the later snapshot has to notice that
  // the file is newer. Without this read, a view that loaded the file once and never again would
  // pass.
  ASSERT_EQ(second->Snapshot(&before), platform::kErrorNone);
  ASSERT_EQ(first->Transact([](State& s) {
    s.controller.cache_enabled = false;
    return true;
  }),
            platform::kErrorNone);
  State after;
  ASSERT_EQ(second->Snapshot(&after), platform::kErrorNone);
  EXPECT_FALSE(after.controller.cache_enabled) << "the second view reloaded the file";
  // Snapshot fills the caller's own object, so the earlier copy must not follow the change.
  EXPECT_TRUE(before.controller.cache_enabled);
  // Reading does not write.
  const std::string text = ReadWhole(StateFilePath(dir.path(), 0));
  // The request is counted, but only in the memory of the first view, so the file has to stay the
  // same byte for byte.
  ASSERT_EQ(SendInquiry(*first), platform::kErrorNone);
  EXPECT_EQ(ReadWhole(StateFilePath(dir.path(), 0)), text);
}

TEST(PersistenceTest, RequestCountsAreWrittenWhenTheDeviceCloses) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "default", &error)) << error;
  DeviceBackend backend([&](std::string* d) {
    *d = dir.path();
    return true;
  });
  std::unique_ptr<platform::Device> device;
  platform::SysError open_error = 1;
  ASSERT_TRUE(backend.Open("\\\\.\\Scsi0:", platform::DeviceAccess::kReadWrite,
                           platform::DeviceShare::kShareNone, device, open_error));
  ASSERT_EQ(open_error, platform::kErrorNone);
  for (int i = 0; i < 3; ++i) {
    Bytes packet =
        IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x12, 0, 0, 0, 100}), 100);
    std::uint32_t returned = 0;
    ASSERT_EQ(device->Control(platform::kIoctlScsiMiniport, packet, returned),
              platform::kErrorNone);
  }
  State other;
  ASSERT_EQ(OtherProcess(dir.path(), 0)->Snapshot(&other), platform::kErrorNone);
  EXPECT_EQ(CountOf(other.counters, kInquiryKey), 0u) << "kept in memory while open";
  std::vector<Counter> counters;
  ASSERT_TRUE(ReadCounters(dir.path(), 0, &counters, &error)) << error;
  EXPECT_EQ(CountOf(counters, kInquiryKey), 3u) << "this process sees its own counts";
  device.reset();
  ASSERT_EQ(OtherProcess(dir.path(), 0)->Snapshot(&other), platform::kErrorNone);
  EXPECT_EQ(CountOf(other.counters, kInquiryKey), 3u);
  EXPECT_EQ(CountOf(other.counters, CounterKey(CounterKind::kOpen)), 1u);
  ASSERT_TRUE(ResetCounters(dir.path(), 0, &error)) << error;
  ASSERT_TRUE(ReadCounters(dir.path(), 0, &counters, &error)) << error;
  EXPECT_TRUE(counters.empty());
}

TEST(PersistenceTest, BackendServesOnlyItsPorts) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "two-controllers", &error)) << error;
  DeviceBackend backend([&](std::string* d) {
    *d = dir.path();
    return true;
  });
  // A path counts as served only if the backend claims it, reports no error and hands out a
  // device. Open can claim a path and still fail, as the open fault test shows.
  const auto serves = [&](const char* path) {
    std::unique_ptr<platform::Device> device;
    platform::SysError e = 0;
    return backend.Open(path, platform::DeviceAccess::kReadWrite, platform::DeviceShare::kShareRead,
                        device, e) &&
           e == 0 && device != nullptr;
  };
  EXPECT_TRUE(serves("\\\\.\\Scsi0:"));
  EXPECT_TRUE(serves("\\\\.\\Scsi2:"));
  // Some of these name ports without a controller. The others are near misses for ports 0 and 2,
  // which do exist, so the name must match exactly: "Scsi02:" would be accepted if its digits were
  // merely parsed as a number.
  for (const char* path : {"\\\\.\\Scsi1:", "\\\\.\\Scsi15:", "\\\\.\\Scsi16:", "\\\\.\\Scsi02:",
                           "\\\\.\\Scsi0", "\\\\.\\Scsi0:x", "\\\\.\\scsi0:", "Scsi0:", ""})
    EXPECT_FALSE(serves(path)) << path;
  // A locator that returns false stands for a process without an installation. The backend then
  // declines even a well-formed path.
  DeviceBackend nowhere([](std::string*) { return false; });
  std::unique_ptr<platform::Device> device;
  platform::SysError e = 0;
  EXPECT_FALSE(nowhere.Open("\\\\.\\Scsi0:", platform::DeviceAccess::kReadWrite,
                            platform::DeviceShare::kShareNone, device, e));
}

TEST(PersistenceTest, OpenFaultsAndMemoryPorts) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "default", &error)) << error;
  FaultRule rule;
  rule.request = FaultRequest::kOpen;
  rule.kind = FaultKind::kDriver;
  rule.value = platform::kErrorAccessDenied;
  ASSERT_TRUE(AddFault(dir.path(), 0, rule, &error)) << error;
  DeviceBackend backend([&](std::string* d) {
    *d = dir.path();
    return true;
  });
  std::unique_ptr<platform::Device> device;
  platform::SysError e = 0;
  ASSERT_TRUE(backend.Open("\\\\.\\Scsi0:", platform::DeviceAccess::kReadWrite,
                           platform::DeviceShare::kShareNone, device, e));
  EXPECT_EQ(e, platform::kErrorAccessDenied);
  EXPECT_EQ(device, nullptr);
  ASSERT_TRUE(backend.Open("\\\\.\\Scsi0:", platform::DeviceAccess::kReadWrite,
                           platform::DeviceShare::kShareNone, device, e));
  EXPECT_EQ(e, platform::kErrorNone);

  // A memory port comes first and needs no installation.
  InstallMemoryPort(5, ScenarioState("no-battery"));
  std::unique_ptr<platform::Device> memory;
  ASSERT_TRUE(backend.Open("\\\\.\\Scsi5:", platform::DeviceAccess::kReadWrite,
                           platform::DeviceShare::kShareNone, memory, e));
  ASSERT_EQ(e, platform::kErrorNone);
  Bytes packet =
      IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x12, 0, 0, 0, 100}), 100);
  std::uint32_t returned = 0;
  EXPECT_EQ(memory->Control(platform::kIoctlScsiMiniport, packet, returned), platform::kErrorNone);
  EXPECT_EQ(TextAt(DataOf(packet), 8, 8), "ZENTROVY");
  memory.reset();
  RemoveMemoryPort(5);
  EXPECT_FALSE(backend.Open("\\\\.\\Scsi5:", platform::DeviceAccess::kReadWrite,
                            platform::DeviceShare::kShareNone, memory, e));
}

TEST(PersistenceTest, ControlCalls) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "rebuild-running", &error)) << error;
  ASSERT_TRUE(Tick(dir.path(), 30, &error)) << error;
  State state;
  ASSERT_TRUE(ReadState(dir.path(), 0, &state, &error)) << error;
  EXPECT_EQ(state.clock, 30u);
  EXPECT_EQ(state.tasks[0].elapsed, 70u);
  ASSERT_TRUE(Tick(dir.path(), 100, &error));
  ASSERT_TRUE(ReadState(dir.path(), 0, &state, &error));
  EXPECT_EQ(state.tasks[0].status, TaskStatus::kCompleted);

  ASSERT_TRUE(ModifyState(
      dir.path(), 0, [](State& s) { s.controller.compat_version = 3; }, &error));
  ASSERT_TRUE(ReadState(dir.path(), 0, &state, &error));
  EXPECT_EQ(state.controller.compat_version, 3);
  EXPECT_FALSE(ModifyState(
      dir.path(), 0, [](State& s) { s.disks[1].slot = s.disks[0].slot; }, &error));
  EXPECT_NE(error.find("slot"), std::string::npos) << error;

  FaultRule empty_status;  // a status fault without a status
  EXPECT_FALSE(AddFault(dir.path(), 0, empty_status, &error));
  EXPECT_FALSE(AddFault(dir.path(), 3, FaultRule{}, &error)) << "no such port";
  empty_status.value = 0x05250000;
  ASSERT_TRUE(AddFault(dir.path(), 0, empty_status, &error));
  ASSERT_TRUE(ClearFaults(dir.path(), 0, &error));
  ASSERT_TRUE(ReadState(dir.path(), 0, &state, &error));
  EXPECT_TRUE(state.faults.empty());

  dravo_test::TempDir nothing;
  EXPECT_FALSE(Tick(nothing.path(), 1, &error));
}

TEST(PersistenceTest, ADamagedStateFileMakesTheDeviceFailNotCrash) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "default", &error)) << error;
  const std::string path = StateFilePath(dir.path(), 0);
  const std::string text = ReadWhole(path);
  // The temporary stream is destroyed at the end of this statement, so the shortened file is
  // closed before the port reads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
  const auto port = OtherProcess(dir.path(), 0);
  // A file that cannot be parsed surfaces as a general device failure, while a missing one below
  // gives its own error code.
  EXPECT_EQ(SendInquiry(*port), platform::kErrorGenFailure);
  std::filesystem::remove(path);
  // The same view is used again, so it must look at the file for this request too and not answer
  // from something it kept.
  EXPECT_EQ(SendInquiry(*port), platform::kErrorFileNotFound);
}

// Two views of one file change it at once, as two processes would: nothing is lost.
TEST(PersistenceTest, ConcurrentChangesLoseNothing) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "default", &error)) << error;
  constexpr int kRounds = 200;
  std::atomic<bool> failed = false;
  const auto worker = [&] {
    // Each thread opens its own view. The two share no port object, so only the locking around the
    // file can keep their changes apart.
    const auto port = OtherProcess(dir.path(), 0);
    for (int i = 0; i < kRounds; ++i) {
      // Adding one reads, changes and writes the state. If two workers read the same clock value,
      // one step would vanish and the total would fall below 400.
      if (port->Transact([](State& s) {
            ++s.clock;
            return true;
          }) != platform::kErrorNone ||
          SendInquiry(*port) != platform::kErrorNone)
        failed = true;
    }
    // The last INQUIRY counts may still be only in memory. Without this flush the final count
    // could fall short although no request was lost.
    if (port->Flush() != platform::kErrorNone) failed = true;
  };
  std::thread a(worker);
  std::thread b(worker);
  a.join();
  b.join();
  // The flag is judged after both joins, when no worker can set it any more.
  EXPECT_FALSE(failed);
  State state;
  ASSERT_EQ(OtherProcess(dir.path(), 0)->Snapshot(&state), platform::kErrorNone);
  EXPECT_EQ(state.clock, 2u * kRounds);
  EXPECT_EQ(CountOf(state.counters, kInquiryKey), 2u * kRounds);
}

// The same with real processes (this executable playing the child, see persistence_main.cpp),
// while this process keeps reading the state: every read is a whole state.
TEST(PersistenceTest, TwoProcessesLoseNothingAndNeverTearTheFile) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "default", &error)) << error;
  constexpr int kRounds = 150;
  // The program's main enters child mode only with exactly these three arguments after its name.
  // With more or fewer, the child would start the whole test run instead.
  const std::vector<std::string> arguments = {"--child", dir.path(), std::to_string(kRounds)};
  dravo_test::ChildProcess a;
  dravo_test::ChildProcess b;
  ASSERT_TRUE(a.Start(dravo_test::SelfExecutablePath(), arguments));
  ASSERT_TRUE(b.Start(dravo_test::SelfExecutablePath(), arguments));
  std::atomic<bool> done = false;
  std::atomic<int> reads = 0;
  std::thread reader([&] {
    // The reader runs for as long as the children write. Any read that meets a half-written file
    // fails to load and is reported with its message.
    while (!done) {
      State state;
      std::string read_error;
      if (!ReadState(dir.path(), 0, &state, &read_error)) ADD_FAILURE() << read_error;
      ++reads;
    }
  });
  // Exit code 0 means that every round and the final flush succeeded. These checks must not be
  // ASSERTs: returning here would destroy a reader thread that is still joinable and end the
  // program.
  EXPECT_EQ(a.Wait(), 0);
  EXPECT_EQ(b.Wait(), 0);
  done = true;
  reader.join();
  // Guards against a run in which the reader never got a turn and so proved nothing.
  EXPECT_GT(reads, 0);
  State state;
  ASSERT_TRUE(ReadState(dir.path(), 0, &state, &error)) << error;
  // Two children with 150 rounds each give 300 clock steps and 300 counted requests.
  EXPECT_EQ(state.clock, 2u * kRounds);
  EXPECT_EQ(CountOf(state.counters, kInquiryKey), 2u * kRounds);
}

// Through the platform's device I/O, with the installation directory of the process.
TEST(PersistenceTest, ThePlatformDeviceIoReachesTheEmulator) {
  dravo_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateInstallation(dir.path(), "two-controllers", &error)) << error;
  dravo_test::SetInstallHomeForTest(dir.path());
  platform::SetDeviceBackend(&DeviceBackendInstance());
  platform::DeviceHandle device = platform::kInvalidDevice;
  ASSERT_EQ(platform::DeviceOpen("\\\\.\\Scsi2:", platform::DeviceAccess::kReadWrite,
                                 platform::DeviceShare::kShareNone, &device),
            platform::kErrorNone);
  Bytes packet =
      IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x12, 0, 0, 0, 100}), 100);
  std::uint32_t returned = 0;
  EXPECT_EQ(platform::DeviceControl(device, platform::kIoctlScsiMiniport, packet, &returned),
            platform::kErrorNone);
  EXPECT_EQ(returned, packet.size());
  EXPECT_EQ(TextAt(DataOf(packet), 36, 8), "ZQ7A0117") << "the controller at port 2";
  EXPECT_EQ(platform::DeviceClose(device), platform::kErrorNone);
  std::vector<Counter> counters;
  State other;
  ASSERT_EQ(OtherProcess(dir.path(), 2)->Snapshot(&other), platform::kErrorNone);
  EXPECT_EQ(CountOf(other.counters, kInquiryKey), 1u) << "written when the device closed";
  // A port without a state is not served (on Windows it would go to the real driver).
  platform::DeviceHandle none = platform::kInvalidDevice;
  EXPECT_NE(platform::DeviceOpen("\\\\.\\Scsi1:", platform::DeviceAccess::kReadWrite,
                                 platform::DeviceShare::kShareNone, &none),
            platform::kErrorNone);
  platform::SetDeviceBackend(nullptr);
  dravo_test::ClearInstallHomeForTest();
}

}  // namespace
}  // namespace emu::test
