// Fabricated events: the record, the main-pipe request that carries it, delivery and the
// service being absent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kadlib/global_config.h"
#include "kadlib/links/fabricated_event.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/library_fixture.h"

namespace kadlib_test {
namespace {

class EventsTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    std::snprintf(kad::gConfig.mainPipeName, sizeof(kad::gConfig.mainPipeName), "%s",
                  kad::kMainPipeName);
  }
};

std::uint32_t DetailWord(const kad::AenEventRecord& event) {
  std::uint32_t value;
  std::memcpy(&value, event.detail, sizeof(value));
  return value;
}

TEST_F(EventsTest, EventTravelsInAMainPipeRequest) {
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  EXPECT_EQ(kad::KadCreateFabricatedEvent(3, 0xFFFFFFFF, kad::kEventSettingChanged,
                                          kad::kEventDeviceController, 0x55, 12, 2, 9131,
                                          "Reset to factory defaults"),
            kad::kStatusSuccess);
  ASSERT_TRUE(sink.WaitForRequests(1));
  const kad::MainPipeRequest request = sink.Requests()[0];
  EXPECT_EQ(request.source, 0x41);
  EXPECT_EQ(request.request, 3);
  EXPECT_EQ(request.clientKind, 2u);
  EXPECT_EQ(request.clientPipeName[0], '\0');
  const kad::AenEventRecord& event = request.event;
  EXPECT_EQ(event.timeStamp, 0u);
  EXPECT_EQ(event.ctlrId, 3);
  EXPECT_EQ(event.eventType, 8u);
  EXPECT_EQ(event.deviceType, 2u);
  EXPECT_EQ(event.deviceId, 0xFFFFFFFFu);
  EXPECT_EQ(event.eventCode, 9131u);
  EXPECT_EQ(event.severity, 2u);
  EXPECT_EQ(DetailWord(event), 12u);  // the byte value goes only into types 6 and 7
  EXPECT_STREQ(event.text, "Reset to factory defaults");

  // Everything else of the request is zero.
  kad::MainPipeRequest expected{};
  expected.source = 0x41;
  expected.request = 3;
  expected.clientKind = 2;
  expected.event = event;
  EXPECT_EQ(std::memcmp(&request, &expected, sizeof(request)), 0);

  EXPECT_EQ(Sleeps(), std::vector<std::uint32_t>{100});
  EXPECT_TRUE(Logged("Connected to main Pipe successfully"));
  EXPECT_TRUE(Logged("Event data written Successfully"));
}

TEST_F(EventsTest, DetailFollowsTheEventType) {
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  std::uint8_t detail[40];
  for (int i = 0; i < 40; ++i) detail[i] = static_cast<std::uint8_t>(i + 1);
  kad::KadCreateFabricatedEvent(0, 7, kad::kEventOperationProgress, 1, 0x2A, 99, 2, 9113, nullptr);
  kad::KadCreateFabricatedEventEx(0, 7, kad::kEventVirtualDiskChanged, 1, 0x2A, detail, 2, 9125,
                                  "Virtual disk 7 name changed to x");
  kad::KadCreateFabricatedEventEx(0, 7, kad::kEventOperationProgress, 1, 0x2B, detail, 2, 9114, "");
  kad::KadCreateFabricatedEvent(0, 7, kad::kEventIncompatibleController, 2, 0x2C, 77, 1, 9079, "x");
  ASSERT_TRUE(sink.WaitForRequests(4));
  const auto events = sink.Events();
  ASSERT_EQ(events.size(), 4u);

  std::uint8_t onlyByte[40] = {0x2A};
  EXPECT_EQ(std::memcmp(events[0].detail, onlyByte, 40), 0);
  EXPECT_EQ(events[0].text[0], '\0');
  EXPECT_EQ(std::memcmp(events[1].detail, detail, 40), 0);
  EXPECT_STREQ(events[1].text, "Virtual disk 7 name changed to x");
  onlyByte[0] = 0x2B;
  EXPECT_EQ(std::memcmp(events[2].detail, onlyByte, 40), 0);
  const std::uint8_t none[40] = {};
  EXPECT_EQ(std::memcmp(events[3].detail, none, 40), 0);
  EXPECT_EQ(events[3].eventCode, 9079u);
}

TEST_F(EventsTest, TextIsCutAt511Characters) {
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  const std::string text(600, 'T');
  kad::KadCreateFabricatedEvent(0, 1, 8, 2, 0, 0, 2, 1, text.c_str());
  ASSERT_TRUE(sink.WaitForRequests(1));
  const kad::AenEventRecord event = sink.Events()[0];
  EXPECT_EQ(std::string(event.text, strnlen(event.text, sizeof(event.text))), text.substr(0, 511));
}

TEST_F(EventsTest, AbsentServiceIsTriedTwiceASecondApart) {
  EXPECT_EQ(kad::KadCreateFabricatedEvent(0, 1, 8, 2, 0, 0, 2, 1, "lost"),
            kad::kStatusRequestFailed);
  EXPECT_EQ(Sleeps(), std::vector<std::uint32_t>{1000});
  EXPECT_TRUE(Logged("ERROR: Failed to open main pipe for Event despatch."));
  EXPECT_TRUE(Logged("ERROR: Failed to open main even  after retry."));
}

}  // namespace
}  // namespace kadlib_test
