// KadInvokeMethod: the session states, the dispatch of every other index, the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "kadlib/global_config.h"
#include "kadlib/session.h"
#include "tests/support/kadlib/emulated_fixture.h"

namespace kadlib_test {
namespace {

// Drives KadInvokeMethod through the life of a session: opening, ordinary calls, closing and
// opening again. Most calls are permitted only between a successful init and terminate, and
// terminate itself is refused while another call is running. Each test starts with the library
// closed and one default controller installed, and some tests replace that setup or the method
// table. Results are checked through status codes, the records filled in, the global configuration
// and the log.
class DispatchTest : public EmulatedFixture {
 protected:
  void SetUp() override {
    // The base fixture has to be set up before Install can use it.
    EmulatedFixture::SetUp();
    Install("default");
  }
};

TEST_F(DispatchTest, InitOpensTheLibraryAndLogsItsVersion) {
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("--- Initailizing KadLib ---"));
  EXPECT_TRUE(Logged("<version>   : 1.20.0.0"));
  EXPECT_TRUE(Logged("<Build Date>: May  7 2010"));
  EXPECT_TRUE(Logged("<KadLib Name>: Raid Management Library"));
  EXPECT_TRUE(Logged("Acquired Mutex Object"));
  EXPECT_TRUE(Logged("ENTER --- KadInit"));
  EXPECT_TRUE(Logged("EXIT  --- KadInit"));
}

TEST_F(DispatchTest, SecondInitIsRefusedAndDoesNotRebuildTheTable) {
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  // Counted after the first init, so an equal number later proves that the refused call did not
  // open the device again.
  const std::uint64_t opens = Count(0, emu::CounterKey(emu::CounterKind::kOpen));
  EXPECT_EQ(OpenLibrary(), kad::kStatusAlreadyOpen);
  EXPECT_EQ(Count(0, emu::CounterKey(emu::CounterKind::kOpen)), opens);
  kad::ContrList list;
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusSuccess);
  EXPECT_EQ(list.count, 1);
}

TEST_F(DispatchTest, CallsOnAClosedLibraryAreNotPermitted) {
  kad::ContrList list;
  // Closing is refused both before the first init and after a completed close.
  EXPECT_EQ(CloseLibrary(), kad::kStatusNotPermitted);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusNotPermitted);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetCompatVersion, nullptr, &list), kad::kStatusNotPermitted);

  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  EXPECT_EQ(CloseLibrary(), kad::kStatusSuccess);
  EXPECT_EQ(CloseLibrary(), kad::kStatusNotPermitted);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusNotPermitted);
  // And it may be opened again.
  EXPECT_EQ(OpenLibrary(), kad::kStatusSuccess);
}

TEST_F(DispatchTest, IncompatibleListAnswersWhateverTheState) {
  kad::ContrList list;
  // The pattern makes stale bytes visible: the comparison with a zeroed record below succeeds only
  // if the whole record was written, unused ids included.
  std::memset(&list, 0xAA, sizeof(list));
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetIncompatContrList, nullptr, &list), kad::kStatusSuccess);
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  ASSERT_EQ(CloseLibrary(), kad::kStatusSuccess);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetIncompatContrList, nullptr, &list), kad::kStatusSuccess);
  const kad::ContrList empty{};
  EXPECT_EQ(std::memcmp(&list, &empty, sizeof(list)), 0);  // the last discovery found none
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetIncompatContrList, nullptr, nullptr),
            kad::kStatusInvalidInput);
}

TEST_F(DispatchTest, UnsupportedIndicesAnswerNotSupported) {
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  std::uint8_t record[64] = {};
  // The list mixes numbers near the valid indices with 1000 and -1. Both ends of the range have to
  // be checked before the number is used to look up the table.
  for (int index : {4, 13, 25, 33, 38, 43, 52, 60, 61, 1000, -1}) {
    EXPECT_EQ(KadInvokeMethod(index, record, record), kad::kStatusNotSupported) << index;
  }
}

TEST_F(DispatchTest, ControllerListAndInterfaceVersion) {
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  kad::ContrList list;
  std::memset(&list, 0xAA, sizeof(list));
  ASSERT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusSuccess);
  kad::ContrList expected{};
  expected.count = 1;
  EXPECT_EQ(std::memcmp(&list, &expected, sizeof(list)), 0);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, nullptr), kad::kStatusInvalidInput);

  std::uint32_t version = 0;
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetCompatVersion, &version, &version), kad::kStatusSuccess);
  EXPECT_EQ(version, 2u);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetCompatVersion, nullptr, nullptr), kad::kStatusInvalidInput);
}

TEST_F(DispatchTest, NullInitRecordIsRefused) {
  EXPECT_EQ(KadInvokeMethod(kad::kApiInit, nullptr, nullptr), kad::kStatusInvalidInput);
  // The record exists but its name is null, which is refused just like a missing record.
  kad::KadInitInput noName{nullptr};
  EXPECT_EQ(KadInvokeMethod(kad::kApiInit, &noName, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(OpenLibrary(), kad::kStatusSuccess);  // nothing was left half open
}

// Index 2 made to wait inside the call until the test lets it go.
std::promise<void>* gInsideCall = nullptr;
// The table holds plain function pointers that cannot capture anything, so the test passes its
// promise and future through these globals.
std::shared_future<void>* gLetGo = nullptr;

// Reports that the call is inside, then blocks. A promise can be fulfilled only once, so this may
// run just once for each promise the test sets up.
kad::StatusCode WaitingCall(void*, void*) {
  gInsideCall->set_value();
  gLetGo->wait();
  return kad::kStatusSuccess;
}

TEST_F(DispatchTest, TerminateIsRefusedWhileACallRuns) {
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  kad::ApiFunction table[kad::kApiIndexCount];
  // Copies the real table so that one entry can be replaced while the other indices keep working.
  std::copy(std::begin(kad::kHardwareMethodTable), std::end(kad::kHardwareMethodTable), table);
  table[kad::kApiGetVersion] = WaitingCall;
  // Installed after the init, which needs the real methods. The table is local to the test, so the
  // calling thread must be joined before the test returns.
  kad::gConfig.methodTable = table;

  std::promise<void> inside;
  std::promise<void> letGo;
  std::shared_future<void> letGoFuture = letGo.get_future().share();
  gInsideCall = &inside;
  gLetGo = &letGoFuture;
  std::thread caller([] { KadInvokeMethod(kad::kApiGetVersion, nullptr, nullptr); });
  // Without this wait the close below could come before the other thread has entered its call, and
  // would then succeed.
  inside.get_future().wait();

  EXPECT_EQ(CloseLibrary(), kad::kStatusNotPermitted);
  std::uint32_t version = 0;
  // The waiting call blocks terminate but not other calls, and the refused close left the library
  // open.
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetCompatVersion, nullptr, &version), kad::kStatusSuccess);

  letGo.set_value();
  // The call has to be finished before the next close, or that one would be refused too.
  caller.join();
  EXPECT_EQ(CloseLibrary(), kad::kStatusSuccess);
}

TEST_F(DispatchTest, OfTwoConcurrentTerminatesOnlyOneCloses) {
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  // Both callers pass the open check and then queue on activeLock, which the test holds.
  ASSERT_EQ(MutexWait(kad::gConfig.activeLock), 0);
  kad::StatusCode results[2] = {};
  std::thread first([&] { results[0] = CloseLibrary(); });
  std::thread second([&] { results[1] = CloseLibrary(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  MutexRelease(kad::gConfig.activeLock);
  first.join();
  second.join();
  std::sort(std::begin(results), std::end(results));
  EXPECT_EQ(results[0], kad::kStatusSuccess);
  EXPECT_EQ(results[1], kad::kStatusNotPermitted);
}

TEST_F(DispatchTest, FailedInitLeavesTheLibraryClosedAndMayBeRepeated) {
  // Replaces the default setup, so the init fails in discovery, after the library has already
  // begun to open.
  Install("none");
  EXPECT_EQ(OpenLibrary(), kad::kStatusNotFound);
  kad::ContrList list;
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusNotPermitted);
  EXPECT_EQ(CloseLibrary(), kad::kStatusNotPermitted);
  Install("default");
  EXPECT_EQ(OpenLibrary(), kad::kStatusSuccess);
}

TEST_F(DispatchTest, TerminateClosesTheControllerLocksAndTheLog) {
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  // Shows that the lock existed, which gives the null checks after the close their meaning.
  ASSERT_NE(kad::gConfig.controllers[0].ctrlMutex, nullptr);
  EXPECT_EQ(CloseLibrary(), kad::kStatusSuccess);
  EXPECT_EQ(kad::gConfig.controllers[0].ctrlMutex, nullptr);
  EXPECT_EQ(kad::gConfig.controllers[0].openLock, nullptr);
  EXPECT_TRUE(Logged(" ************* --- KadTerminate --- *************"));
  EXPECT_FALSE(Logged("EXIT  --- KadTerminate"));  // written after the log was closed
}

}  // namespace
}  // namespace kadlib_test
