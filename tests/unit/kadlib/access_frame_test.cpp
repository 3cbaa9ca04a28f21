// The controller access frame: every exit releases what it took, nested frames share the
// device, and the controller's lock survives its holder's death.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include "kadlib/controller_access.h"
#include "kadlib/controller_lock.h"
#include "kadlib/global_config.h"
#include "kadlib/transport/command_set.h"
#include "platform/install_dir.h"
#include "tests/support/child_process.h"
#include "tests/support/kadlib/emulated_fixture.h"

namespace kadlib_test {
namespace {

using kad::ControllerAccess;

// Exercises ControllerAccess, which takes a controller's lock and opens its device in Begin and
// gives both back when it goes out of scope. The fixture installs the default scenario and opens
// the library, so controller 0 is the one under test. Most tests run a frame in an inner block,
// with a fault or a nested frame, and then call ExpectNothingHeld once the destructors have run.
// One test uses a child process, because a lock left by a dead holder needs a holder that really
// dies.
class AccessFrameTest : public EmulatedFixture {
 protected:
  void SetUp() override {
    EmulatedFixture::SetUp();
    // The scenario has to be installed before the library opens, because opening discovers the
    // controllers and fills the entry used below.
    Install("default");
    ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  }

  static const kad::ControllerEntry& entry() { return kad::gConfig.controllers[0]; }

  // Another thread takes and releases controller 0's lock: false when it is still held.
  static bool LockIsFree() {
    // The promise is shared with the thread, which is detached and may still be waiting for the
    // lock after this function has given up and returned.
    auto taker = std::make_shared<std::promise<bool>>();
    std::future<bool> taken = taker->get_future();
    // A thread of its own makes the request, so a lock held by the calling thread counts as held.
    // It is not joined, since that would hang when the lock is never released.
    std::thread([taker] {
      const bool ok = kad::KadWaitOnMutex(0) == kad::kStatusSuccess;
      if (ok) kad::KadReleaseMutex(0);
      taker->set_value(ok);
    }).detach();
    // After ten seconds without an answer the lock counts as held. The && keeps get() from being
    // called then, as it would block.
    return taken.wait_for(std::chrono::seconds(10)) == std::future_status::ready && taken.get();
  }

  // Nothing of controller 0 is held: no device open, no lock, and a whole frame works.
  void ExpectNothingHeld() {
    EXPECT_EQ(entry().openCount, 0);
    EXPECT_EQ(entry().deviceHandle, platform::kInvalidDevice);
    EXPECT_TRUE(LockIsFree());
    ControllerAccess again;
    ASSERT_EQ(again.Begin(0, kad::kShareNone), kad::kStatusSuccess);
    // A request through the new frame shows that the device was really opened again, not just that
    // the counters look right.
    EXPECT_EQ(kad::KadSendTUR(0, wire::kControllerHandle), kad::kStatusSuccess);
  }
};

TEST_F(AccessFrameTest, BadControllerIdTakesNothing) {
  {
    ControllerAccess access;
    EXPECT_EQ(access.Begin(1, kad::kShareNone), kad::kStatusInvalidInput);  // = ctrlCount
    ControllerAccess beyond;
    EXPECT_EQ(beyond.Begin(200, kad::kShareNone), kad::kStatusInvalidInput);
  }
  ExpectNothingHeld();
}

TEST_F(AccessFrameTest, LockThatCannotBeTakenOpensNothing) {
  // A null lock makes the wait fail. The real handle is kept and put back before the final check,
  // which has to take the lock.
  platform::NamedLockHandle lock = kad::gConfig.controllers[0].ctrlMutex;
  kad::gConfig.controllers[0].ctrlMutex = nullptr;
  {
    ControllerAccess access;
    EXPECT_EQ(access.Begin(0, kad::kShareNone), kad::kStatusRequestFailed);
  }
  kad::gConfig.controllers[0].ctrlMutex = lock;
  bool logged = false;
  for (const std::string& line : LogLines()) {
    logged |= line.find(" : Wait to acquire Mutex Failed") != std::string::npos;
  }
  EXPECT_TRUE(logged);
  EXPECT_EQ(Count(0, emu::CounterKey(emu::CounterKind::kOpen)), 1u);  // discovery's only
  ExpectNothingHeld();
}

TEST_F(AccessFrameTest, FailedOpenReleasesTheLock) {
  emu::FaultRule refuse;
  refuse.request = emu::FaultRequest::kOpen;
  refuse.kind = emu::FaultKind::kDriver;
  // The code comes back in the log line expected below, where access denied appears as 5.
  refuse.value = platform::kErrorAccessDenied;
  AddFault(0, refuse);
  {
    ControllerAccess access;
    EXPECT_EQ(access.Begin(0, kad::kShareNone), kad::kStatusRequestFailed);
  }
  EXPECT_TRUE(Logged(" Error: Controller open in Ioctl Failed : 5"));
  ExpectNothingHeld();
}

TEST_F(AccessFrameTest, FailingRequestStillClosesAndReleases) {
  // 0x00 is the SCSI operation code of TEST UNIT READY, the command KadSendTUR sends, so Begin
  // succeeds and the request inside the frame fails.
  AddFault(0, StatusFault(emu::FaultRequest::kScsi, 0x00, 0x04440000));
  {
    ControllerAccess access;
    ASSERT_EQ(access.Begin(0, kad::kShareNone), kad::kStatusSuccess);
    EXPECT_EQ(kad::KadSendTUR(0, wire::kControllerHandle), 0x04440000u);
  }
  ExpectNothingHeld();
}

TEST_F(AccessFrameTest, NestedFramesShareOneOpenDevice) {
  // Discovery has already opened the device, so the test compares with a starting count and not
  // with zero.
  const std::uint64_t opens = Count(0, emu::CounterKey(emu::CounterKind::kOpen));
  {
    ControllerAccess outer;
    ASSERT_EQ(outer.Begin(0, kad::kShareNone), kad::kStatusSuccess);
    {
      ControllerAccess inner;
      // The inner frame skips the lock because the outer one already holds it. It asks for another
      // share mode, yet joins the open device and raises the count to 2.
      ASSERT_EQ(inner.Begin(0, kad::kShareRead, kad::ControllerLock::kSkip), kad::kStatusSuccess);
      EXPECT_EQ(entry().openCount, 2);
    }
    EXPECT_EQ(entry().openCount, 1);
    // Ending the inner frame lowers the count to 1 but must not close the device, which the outer
    // frame still uses.
    EXPECT_NE(entry().deviceHandle, platform::kInvalidDevice);
  }
  EXPECT_EQ(Count(0, emu::CounterKey(emu::CounterKind::kOpen)), opens + 1);
  ExpectNothingHeld();
}

TEST_F(AccessFrameTest, ReadOnlyFrameSkipsTheLock) {
  ASSERT_EQ(kad::KadWaitOnMutex(0), kad::kStatusSuccess);
  std::thread([] {
    ControllerAccess access;
    EXPECT_EQ(access.Begin(0, kad::kShareRead, kad::ControllerLock::kSkip), kad::kStatusSuccess);
  }).join();  // would wait forever if it took the lock this thread holds
  kad::KadReleaseMutex(0);
}

// Played by a child process: opens the library on the parent's installation, takes controller
// 0's lock, says so and dies holding it.
TEST(AccessFrameChild, DISABLED_HoldControllerLockAndDie) {
  kad::KadInitInput input{"KadTest"};
  // Each step has its own exit code, so a failed wait in the parent shows how far the child came.
  if (KadInvokeMethod(kad::kApiInit, &input, nullptr) != kad::kStatusSuccess) std::_Exit(2);
  if (kad::KadWaitOnMutex(0) != kad::kStatusSuccess) std::_Exit(3);
  char install[512];
  if (GetInstallDir(install, sizeof(install)) != 0) std::_Exit(4);
  std::ofstream(std::string(install) + platform::kPathSeparator + "run" + platform::kPathSeparator +
                "child-held-lock")
      << "held\n";
  // _Exit runs no destructors or exit handlers, so nothing releases the lock on the way out. The
  // marker file is complete by now, because its temporary stream was closed at the end of the
  // statement above.
  std::_Exit(0);
}

TEST_F(AccessFrameTest, LockOfAProcessThatDiedHoldingItCanBeTaken) {
  dravo_test::ChildProcess child;
  ASSERT_TRUE(child.Start(dravo_test::SelfExecutablePath(),
                          {"--gtest_also_run_disabled_tests",
                           "--gtest_filter=AccessFrameChild.DISABLED_HoldControllerLockAndDie"}));
  ASSERT_EQ(child.Wait(), 0);
  // An exit code of 0 is not proof enough, since a filter that matches no test gives it too. The
  // marker shows that the child really took the lock.
  ASSERT_TRUE(std::ifstream(home_.Path("run/child-held-lock")).good());
  EXPECT_TRUE(LockIsFree());
  ControllerAccess access;
  EXPECT_EQ(access.Begin(0, kad::kShareNone), kad::kStatusSuccess);
}

}  // namespace
}  // namespace kadlib_test
