// The emulator's files when others tamper with them or the disk fills: a planted link is never
// written through, a failed write leaves nothing behind, a scenario that is no regular file is
// not read, and a broken installation is said to be broken (standard error and log) while the
// library still just finds no controller.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "emulator/control.h"
#include "emulator/device_backend.h"
#include "emulator/paths.h"
#include "emulator/port_state.h"
#include "emulator/scenario/installation.h"
#include "emulator/scenario/scenario.h"
#include "platform/clock.h"
#include "platform/install_problem.h"
#include "tests/support/child_process.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"

namespace emu::test {
namespace {

namespace fs = std::filesystem;

const auto kTick = [](State& s) {
  ++s.clock;
  return true;
};

class StateFilesPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(CreateInstallation(dir_.path(), "default", &error)) << error;
  }
  std::shared_ptr<PortState> Port() const {
    return PortState::FromFile(StateFilePath(dir_.path(), 0), LockFilePath(dir_.path(), 0));
  }
  std::string NewFile() const { return StateFilePath(dir_.path(), 0) + ".new"; }

  dravo_test::TempDir dir_;
};

TEST_F(StateFilesPosixTest, LinkPlantedAtTheNewFileIsNotWrittenThrough) {
  const std::string target = dir_.Path("target");
  std::ofstream(target) << "precious";
  ASSERT_EQ(symlink(target.c_str(), NewFile().c_str()), 0);
  ASSERT_EQ(Port()->Transact(kTick), platform::kErrorNone);
  std::ifstream file(target);
  std::string text;
  std::getline(file, text);
  EXPECT_EQ(text, "precious");
  EXPECT_FALSE(fs::exists(fs::symlink_status(NewFile())));
}

// A full disk, played by a file size limit: the change is dropped and no partial new file stays.
TEST_F(StateFilesPosixTest, FailedWriteLeavesNoNewFile) {
  const auto port = Port();
  State before;
  ASSERT_EQ(port->Snapshot(&before), platform::kErrorNone);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const platform::SysError result = port->Transact(kTick, &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(result, platform::kErrorIoDevice);
  EXPECT_EQ(error, "cannot write " + NewFile());
  EXPECT_FALSE(fs::exists(fs::symlink_status(NewFile())));
  State after;
  ASSERT_EQ(Port()->Snapshot(&after), platform::kErrorNone);
  EXPECT_EQ(after.clock, before.clock);
}

// Processes ticking the clock (this executable playing them, see persistence_main.cpp) while the
// port's lock file is removed every 50 ms: no tick is lost.
TEST_F(StateFilesPosixTest, LockFileRemovedAgainAndAgain) {
  constexpr int kChildren = 4;
  constexpr int kRounds = 100;
  State before;
  ASSERT_EQ(Port()->Snapshot(&before), platform::kErrorNone);
  const std::vector<std::string> arguments = {"--child", dir_.path(), std::to_string(kRounds)};
  dravo_test::ChildProcess children[kChildren];
  for (dravo_test::ChildProcess& child : children)
    ASSERT_TRUE(child.Start(dravo_test::SelfExecutablePath(), arguments));
  std::atomic<bool> done = false;
  std::thread remover([&] {
    while (!done) {
      unlink(LockFilePath(dir_.path(), 0).c_str());
      platform::SleepMs(50);
    }
  });
  for (dravo_test::ChildProcess& child : children) EXPECT_EQ(child.Wait(), 0);
  done = true;
  remover.join();
  State after;
  ASSERT_EQ(Port()->Snapshot(&after), platform::kErrorNone);
  EXPECT_EQ(after.clock, before.clock + kChildren * kRounds);
}

TEST(ScenarioFilePosixTest, WhatIsNoRegularFileIsNotRead) {
  dravo_test::TempDir dir;
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  // One byte more than a scenario may take; the text does not matter.
  std::ofstream(dir.Path("huge")) << std::string((4 << 20) + 1, ' ');
  struct Case {
    std::string path;
    std::string error;
  };
  for (const Case& c :
       {Case{"/dev/zero", "/dev/zero: not a regular file"},
        Case{dir.Path("fifo"), dir.Path("fifo") + ": not a regular file"},
        Case{dir.Path("huge"), dir.Path("huge") + ": longer than 4194304 bytes, too long for a "
                                                  "scenario"}}) {
    SCOPED_TRACE(c.path);
    std::vector<State> states;
    std::string error;
    EXPECT_FALSE(LoadScenario(c.path, &states, &error));
    EXPECT_EQ(error, c.error);
  }
}

// Each broken installation finds no controller, as an empty host does, and says once on
// standard error what is wrong.
TEST(InstallProblemPosixTest, BrokenInstallationIsSaid) {
  struct Case {
    const char* name;
    const char* home;  // below the test's directory, where "home" is a complete installation
    std::function<void(const dravo_test::TempDir&)> breakIt;
    std::string line;  // after "Velmora installation: " and the test's directory
  };
  const Case cases[] = {
      {"no such directory", "missing", [](const auto&) {}, "/missing does not exist"},
      {"a file", "file", [](const auto& d) { std::ofstream(d.Path("file")); },
       "/file is not a directory"},
      {"emu writable by others", "home",
       [](const auto& d) { chmod(d.Path("home/emu").c_str(), 0777); },
       "/home/emu may be written by others"},
      {"state file is a link", "home",
       [](const auto& d) {
         fs::rename(d.Path("home/emu/port0.state"), d.Path("elsewhere"));
         fs::create_symlink(d.Path("elsewhere"), d.Path("home/emu/port0.state"));
       },
       "/home/emu/port0.state is not a regular file"},
      {"state file unreadable", "home",
       [](const auto& d) { std::ofstream(d.Path("home/emu/port0.state")) << "garbage\n"; },
       "/home/emu/port0.state: not a state file of version 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dravo_test::TempDir dir;
    std::string error;
    ASSERT_TRUE(CreateInstallation(dir.Path("home"), "default", &error)) << error;
    c.breakIt(dir);
    dravo_test::SetInstallHomeForTest(dir.Path(c.home));
    DeviceBackend backend(platform::CheckedInstallDir);
    std::unique_ptr<platform::Device> device;
    platform::SysError opened = platform::kErrorNone;
    ::testing::internal::CaptureStderr();
    const bool ours = backend.Open("\\\\.\\Scsi0:", platform::DeviceAccess::kReadWrite,
                                   platform::DeviceShare::kShareNone, device, opened);
    backend.Open("\\\\.\\Scsi0:", platform::DeviceAccess::kReadWrite,
                 platform::DeviceShare::kShareNone, device, opened);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const bool openedButUnusable = ours && opened != platform::kErrorNone;
    EXPECT_TRUE(!ours || openedButUnusable);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(said, "Velmora installation: " + dir.path() + c.line + "\n");
  }
}

}  // namespace
}  // namespace emu::test
