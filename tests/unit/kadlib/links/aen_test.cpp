// Event registration against a scripted event service: the registration and its answers, events
// and packets the notification thread refuses, the broken pipe, deregistration.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "kadlib/api_entries.h"
#include "kadlib/global_config.h"
#include "kadlib/links/pipe_records.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "tests/support/event_collector.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/library_fixture.h"

namespace kadlib_test {
namespace {

class AenTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    std::snprintf(kad::gConfig.mainPipeName, sizeof(kad::gConfig.mainPipeName), "%s",
                  kad::kMainPipeName);
    kad::gConfig.aenLock = kad::gConfig.aenLock != nullptr ? kad::gConfig.aenLock : MutexCreate();
    dravo_test::ClearCollectedEvents();
  }
  void TearDown() override {
    if (kad::gConfig.aenStop != nullptr) kad::KadDeregisterAen(nullptr, nullptr);
    LibraryFixture::TearDown();
  }

  static kad::StatusCode Register(kad::AenCallback callback = dravo_test::CollectEvent) {
    kad::AenRegisterInput input{};
    input.callback = callback;
    return kad::KadRegisterAen(&input, nullptr);
  }
  static std::vector<kad::AenEventRecord> WaitForEvents(std::size_t count) {
    return dravo_test::WaitForCollectedEvents(count);
  }
  bool WaitForLog(const std::string& text) const {
    for (int i = 0; i < 1000; ++i) {
      if (Logged(text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static std::string ClientPipeName() {
    return "\\\\.\\Pipe\\Aen2Kad" + std::to_string(platform::CurrentProcessId());
  }
};

kad::AenEventRecord Event(std::uint32_t code, const char* text) {
  kad::AenEventRecord event{};
  event.ctlrId = 0;
  event.eventType = kad::kEventSettingChanged;
  event.eventCode = code;
  event.severity = 2;
  std::snprintf(event.text, sizeof(event.text), "%s", text);
  return event;
}

TEST_F(AenTest, RegisteredClientReceivesEventsInOrderUntilItDeregisters) {
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  ASSERT_EQ(Register(), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("Aen Pipe Name " + ClientPipeName()));
  EXPECT_TRUE(Logged("Create Named Aen Pipe() was successful."));
  EXPECT_TRUE(Logged("Registration Data Sent"));
  EXPECT_TRUE(Logged("Registered For AEN Successfully"));
  ASSERT_TRUE(sink.WaitForRequests(1));
  const kad::MainPipeRequest registration = sink.Requests()[0];
  EXPECT_EQ(registration.source, 0x41);
  EXPECT_EQ(registration.request, 1);
  EXPECT_EQ(registration.clientKind, 2u);
  EXPECT_EQ(std::string(registration.clientPipeName), ClientPipeName());
  EXPECT_EQ(Sleeps(), std::vector<std::uint32_t>{1000});  // before the answer is read

  ASSERT_TRUE(sink.Notify(Event(1, "first")));
  ASSERT_TRUE(sink.Notify(Event(2, "second")));
  std::vector<kad::AenEventRecord> got = WaitForEvents(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_STREQ(got[0].text, "first");
  EXPECT_STREQ(got[1].text, "second");
  EXPECT_TRUE(Logged("Data read from AEN Pipe 1032 bytes"));

  ASSERT_EQ(kad::KadDeregisterAen(nullptr, nullptr), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("KADLIB : AEN Deregistered! KadLib needs to terminate the thread"));
  EXPECT_TRUE(Logged("Aen Deregistration Successful"));
  ASSERT_TRUE(sink.WaitForRequests(2));
  const kad::MainPipeRequest deregistration = sink.Requests()[1];
  EXPECT_EQ(deregistration.request, 0);
  EXPECT_EQ(std::string(deregistration.clientPipeName), ClientPipeName());
  EXPECT_EQ(kad::gConfig.aenCallback.load(), nullptr);
  EXPECT_EQ(kad::gConfig.aenPipe, nullptr);
}

TEST_F(AenTest, PacketsTheThreadRefuses) {
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  ASSERT_EQ(Register(), kad::kStatusSuccess);
  kad::AenNotification wrongSize{};
  wrongSize.kind = kad::kNotificationKind;
  wrongSize.eventSize = 600;
  ASSERT_TRUE(sink.SendToClient({reinterpret_cast<std::uint8_t*>(&wrongSize), sizeof(wrongSize)}));
  EXPECT_TRUE(WaitForLog("AEN Payload improper"));
  kad::AenNotification wrongKind = wrongSize;
  wrongKind.kind = 'D';
  wrongKind.eventSize = sizeof(kad::AenEventRecord);
  ASSERT_TRUE(sink.SendToClient({reinterpret_cast<std::uint8_t*>(&wrongKind), sizeof(wrongKind)}));
  const std::vector<std::uint8_t> shortPacket(100, 'C');
  EXPECT_TRUE(WaitForLog("KADLIB : AEN Received "));
  ASSERT_TRUE(sink.SendToClient(shortPacket));
  EXPECT_TRUE(WaitForLog("Error in Read Size : AEN Pipe receives 100 bytes"));
  ASSERT_TRUE(sink.Notify(Event(3, "good")));
  std::vector<kad::AenEventRecord> got = WaitForEvents(1);
  ASSERT_EQ(got.size(), 1u);  // only the good one reached the callback
  EXPECT_STREQ(got[0].text, "good");
}

TEST_F(AenTest, BrokenPipeDeliversOneEventAndEndsTheRegistration) {
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  ASSERT_EQ(Register(), kad::kStatusSuccess);
  const std::int64_t before = platform::CurrentUnixTime();
  sink.DropClient();
  std::vector<kad::AenEventRecord> got = WaitForEvents(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].eventType, 20u);
  EXPECT_EQ(got[0].severity, 2u);
  EXPECT_STREQ(got[0].text, "Notification pipe broken!!");
  EXPECT_GE(static_cast<std::int64_t>(got[0].timeStamp), before);
  EXPECT_TRUE(WaitForLog("KadLib needs to terminate the thread"));
  EXPECT_TRUE(Logged("ERROR: Communication Pipe with EvtWarden Broken!"));
  EXPECT_EQ(kad::gConfig.aenCallback.load(), nullptr);
  // The process may register again.
  ASSERT_EQ(Register(), kad::kStatusSuccess);
  ASSERT_TRUE(sink.Notify(Event(4, "again")));
  EXPECT_EQ(WaitForEvents(2).size(), 2u);
}

TEST_F(AenTest, RefusedRegistrations) {
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  struct Case {
    std::uint8_t kind;
    std::uint32_t result;
    kad::StatusCode status;
    const char* logged;
  };
  for (const Case& c : {Case{'C', 2, kad::kStatusOnlyIncompatible,
                             "ERROR : Registration packet rejected by EvtWarden !! Error :2"},
                        Case{'C', 7, kad::kStatusRequestFailed,
                             "ERROR : Registration packet rejected by EvtWarden !! Error :7"},
                        Case{'X', 0, kad::kStatusRequestFailed, "Invalid ACK received 'X'"}}) {
    SCOPED_TRACE(c.logged);
    sink.AnswerRegistrations(c.kind, c.result);
    EXPECT_EQ(Register(), c.status);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(kad::gConfig.aenCallback.load(), nullptr);  // left unregistered
    EXPECT_EQ(kad::gConfig.aenPipe, nullptr);
  }
  sink.AnswerRegistrations('C', 0, false);
  EXPECT_EQ(Register(), kad::kStatusRequestFailed);
  EXPECT_TRUE(Logged("ERROR : Read Wait Timeout"));
  sink.AnswerRegistrations('C', 0);
  EXPECT_EQ(Register(), kad::kStatusSuccess);
}

TEST_F(AenTest, WrongCallsAndAbsentService) {
  EXPECT_EQ(kad::KadRegisterAen(nullptr, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(Register(nullptr), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR : Invalid Callback supplied"));
  EXPECT_EQ(kad::KadDeregisterAen(nullptr, nullptr), kad::kStatusRequestFailed);
  EXPECT_TRUE(Logged("ERROR : 6 Failed To set Aen thread Destroy Event"));
  EXPECT_EQ(Register(), kad::kStatusRequestFailed);  // nobody serves the main pipe
  EXPECT_TRUE(Logged("ERROR :2 connecting to the server failed"));
  EXPECT_EQ(kad::gConfig.aenPipe, nullptr);

  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  ASSERT_EQ(Register(), kad::kStatusSuccess);
  EXPECT_EQ(Register(), kad::kStatusRequestFailed);
  EXPECT_TRUE(Logged("ERROR : Multiple registration for AEN not allowed"));
}

}  // namespace
}  // namespace kadlib_test
