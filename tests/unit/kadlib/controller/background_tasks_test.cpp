// Stopping the background tasks (index 11) and the calls that are not supported (10, 12).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/control.h"
#include "emulator/ioasc.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using BackgroundTasksTest = EmulatedLibrary;

// Calls the library by index against an emulated controller and then looks at four things: the
// returned status, the controller's state, the requests counted and the events received. Call
// builds the request from a controller id and passes an output byte that the tests do not read. A
// test that expects an event, or the absence of one, opens an EventSink before the call; one
// leaves it out on purpose.
kad::StatusCode Call(std::int32_t index, std::uint8_t ctlrId = 0) {
  kad::CtlrIdRequest request{ctlrId};
  std::uint8_t out = 0;
  return KadInvokeMethod(index, &request, &out);
}

TEST_F(BackgroundTasksTest, StoppedTasksMakeNoProgressAndTheChangeIsReported) {
  Open("rebuild-running");
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  ASSERT_EQ(Call(kad::kApiStopAllContrTasks), kad::kStatusSuccess);
  EXPECT_EQ(Count(0, IoaKey(0xD2, 0x16)), 1u);
  // Together with the line above this means that the stop request was the only one sent.
  EXPECT_EQ(Requests(), 1u);
  EXPECT_TRUE(State(0).controller.tasks_disabled);

  const std::vector<kad::AenEventRecord> events = WaitForEvents(sink, 1);
  ASSERT_EQ(events.size(), 1u);
  ExpectSettingEvent(events[0], kad::kEventDeviceController, 9130, "Background tasks are disabled");
  EXPECT_EQ(DetailWord(events[0], 0), 11u);

  std::string error;
  // Time passes in the emulator after the stop. The rebuild must stay at 40 and still count as in
  // progress: it is halted, not cancelled.
  ASSERT_TRUE(emu::Tick(home_.path(), 100, &error)) << error;
  const emu::Task task = State(0).tasks.at(0);
  EXPECT_EQ(task.status, emu::TaskStatus::kInProgress);
  EXPECT_EQ(task.elapsed, 40u);
}

TEST_F(BackgroundTasksTest, RefusedStopSendsNoEvent) {
  Open("rebuild-running");
  AddFault(0, CommandFault(emu::FaultRequest::kIoa, 0xD2, 0x16, emu::kInvalidRequest));
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  // The controller's own status is handed to the caller unchanged.
  EXPECT_EQ(Call(kad::kApiStopAllContrTasks), emu::kInvalidRequest);
  EXPECT_TRUE(Logged("ERROR : Failed to Stop all Background Tasks."));
  EXPECT_FALSE(State(0).controller.tasks_disabled);
  EXPECT_TRUE(sink.Requests().empty());
  EXPECT_EQ(Call(kad::kApiStopAllContrTasks, 1), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiStopAllContrTasks, nullptr, nullptr),
            kad::kStatusInvalidInput);
}

// No sink is open here, so the event cannot be delivered. That is logged, but the stop has already
// taken effect and its status stays success.
TEST_F(BackgroundTasksTest, WithoutTheEventServiceTheStopStillSucceeds) {
  Open("rebuild-running");
  EXPECT_EQ(Call(kad::kApiStopAllContrTasks), kad::kStatusSuccess);
  EXPECT_TRUE(State(0).controller.tasks_disabled);
  EXPECT_TRUE(Logged("ERROR: Failed to open main even  after retry."));
}

TEST_F(BackgroundTasksTest, FlushCacheAndDisableTasksAreNotSupported) {
  Open("default");
  for (const std::int32_t index : {kad::kApiFlushContrCache, kad::kApiDisableAllTasks}) {
    SCOPED_TRACE(index);
    // Opening the library has opened the device too, and so has the previous round. Without the
    // reset the count of 1 below would not hold.
    ResetCounters();
    EXPECT_EQ(Call(index), kad::kStatusNotSupported);
    EXPECT_EQ(Count(0, emu::CounterKey(emu::CounterKind::kOpen)), 1u) << "opened and closed";
    // The call takes its access to the controller but ends before sending any request.
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(Call(index, 1), kad::kStatusInvalidInput);
    EXPECT_EQ(KadInvokeMethod(index, nullptr, nullptr), kad::kStatusInvalidInput);
  }
}

}  // namespace
}  // namespace kadlib_controller_test
