// The real service against the real library in one process: a registered client gets the events
// that a library operation fabricates, stamped on arrival and logged in the ring; bad packets are
// dropped and the service goes on; a second service of the installation is refused.
#include "tools/dravo-evtd/event_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kadlib/api_entries.h"
#include "kadlib/global_config.h"
#include "kadlib/links/fabricated_event.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "tests/support/event_collector.h"
#include "tests/support/kadlib/library_fixture.h"

namespace evtd_test {
namespace {

using dravo_test::CollectEvent;

class EventServiceTest : public kadlib_test::LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    std::snprintf(kad::gConfig.mainPipeName, sizeof kad::gConfig.mainPipeName, "%s",
                  kad::kMainPipeName);
    if (kad::gConfig.aenLock == nullptr) kad::gConfig.aenLock = MutexCreate();
    dravo_test::ClearCollectedEvents();
    home_.MakeDir("log");
    std::string note;
    ASSERT_TRUE(ring_.Open(RingPath(), 1000, note)) << note;
    log_ = std::fopen(home_.Path("log/service.log").c_str(), "wb");
    ASSERT_NE(log_, nullptr);
    service_ = std::make_unique<evtd::EventService>(ring_, log_);
    thread_ = std::thread([this] { served_ = service_->Serve(stop_); });
    ASSERT_TRUE(dravo_test::WaitForMainPipe());
  }
  void TearDown() override {
    if (kad::gConfig.aenStop != nullptr) kad::KadDeregisterAen(nullptr, nullptr);
    stop_ = 1;
    if (thread_.joinable()) thread_.join();
    service_.reset();
    if (log_ != nullptr) std::fclose(log_);
    LibraryFixture::TearDown();
  }
  std::string RingPath() const { return home_.Path("log/AenEventsLog.log"); }
  // What the service has logged; with `line`, once that text is in it (or after 10 s).
  std::string ServiceLog(const std::string& line = "") const {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
      std::fflush(log_);
      std::ifstream file(home_.Path("log/service.log"), std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(file), {});
      if (text.find(line) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
  }
  static std::vector<kad::AenEventRecord> WaitForEvents(std::size_t count) {
    return dravo_test::WaitForCollectedEvents(count);
  }
  static void Send(std::span<const std::uint8_t> bytes) {
    platform::PipeHandle pipe = nullptr;
    ASSERT_EQ(platform::PipeConnect(evtd::kMainPipe, platform::PipeAccess::kWrite, &pipe), 0u);
    std::uint32_t written = 0;
    EXPECT_EQ(platform::PipeWrite(pipe, bytes, &written), 0u);
    platform::PipeClose(&pipe);
  }

  evtd::EventRing ring_;
  std::FILE* log_ = nullptr;
  std::unique_ptr<evtd::EventService> service_;
  volatile std::sig_atomic_t stop_ = 0;
  int served_ = -1;
  std::thread thread_;
};

TEST_F(EventServiceTest, RegisteredClientGetsFabricatedEventsStampedAndLogged) {
  kad::AenRegisterInput input{};
  input.callback = CollectEvent;
  ASSERT_EQ(kad::KadRegisterAen(&input, nullptr), kad::kStatusSuccess);
  const std::int64_t before = platform::CurrentUnixTime();
  ASSERT_EQ(kad::KadCreateFabricatedEvent(0, 0xFFFFFFFF, kad::kEventSettingChanged,
                                          kad::kEventDeviceController, 0, 0, 2, 9131,
                                          "cache mode is disabled "),
            kad::kStatusSuccess);
  std::vector<kad::AenEventRecord> got = WaitForEvents(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_STREQ(got[0].text, "cache mode is disabled ");
  EXPECT_EQ(got[0].eventCode, 9131u);
  EXPECT_GE(static_cast<std::int64_t>(got[0].timeStamp), before);
  EXPECT_LE(static_cast<std::int64_t>(got[0].timeStamp), platform::CurrentUnixTime());
  EXPECT_EQ(ring_.header().valid, 1u);
  std::ifstream file(RingPath(), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(file)), {});
  ASSERT_EQ(content.size(), 2 * evtd::kRecordSize);
  EXPECT_EQ(content.substr(evtd::kRecordSize, 7), "CTLR:0|");
  EXPECT_NE(content.find("TEXT:cache mode is disabled |"), std::string::npos);

  ASSERT_EQ(kad::KadDeregisterAen(nullptr, nullptr), kad::kStatusSuccess);
  EXPECT_NE(ServiceLog(" registered\n").find(" registered\n"), std::string::npos);
  EXPECT_NE(ServiceLog(" deregistered\n").find(" deregistered\n"), std::string::npos);
}

TEST_F(EventServiceTest, BadPacketsAreDroppedAndTheServiceGoesOn) {
  const std::vector<std::uint8_t> shortPacket(100, 0x41);
  Send(shortPacket);
  kad::MainPipeRequest foreign{};
  foreign.source = kad::kMainPipeSource;
  foreign.request = kad::kMainPipeRegister;
  std::snprintf(foreign.clientPipeName, sizeof foreign.clientPipeName, "%s",
                "\\\\.\\Pipe\\Aen2Kad1");
  Send({reinterpret_cast<const std::uint8_t*>(&foreign), sizeof foreign});
  kad::AenRegisterInput input{};
  input.callback = CollectEvent;
  ASSERT_EQ(kad::KadRegisterAen(&input, nullptr), kad::kStatusSuccess);
  ASSERT_EQ(kad::KadCreateFabricatedEvent(1, 7, 9, 1, 0, 0, 2, 1, "after the bad ones"),
            kad::kStatusSuccess);
  ASSERT_EQ(WaitForEvents(1).size(), 1u);
  const std::string log = ServiceLog(": client pipe name is not the sender's own");
  EXPECT_NE(log.find("dropped a packet of 100 bytes from process " +
                     std::to_string(platform::CurrentProcessId()) + ": packet of the wrong size"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(": client pipe name is not the sender's own"), std::string::npos) << log;
  EXPECT_EQ(ring_.header().valid, 1u);  // only the event
}

// Many senders at once, as many processes' fabricated events would come: none is lost or doubled,
// each is one whole record, and the client gets them all in the order the ring has them.
TEST_F(EventServiceTest, ConcurrentSendersLoseNothing) {
  kad::AenRegisterInput input{};
  input.callback = CollectEvent;
  ASSERT_EQ(kad::KadRegisterAen(&input, nullptr), kad::kStatusSuccess);
  constexpr int kSenders = 16;
  constexpr int kEach = 25;
  std::vector<std::thread> senders;
  for (int sender = 0; sender < kSenders; ++sender) {
    senders.emplace_back([sender] {
      for (int i = 0; i < kEach; ++i) {
        kad::MainPipeRequest request{};
        request.source = kad::kMainPipeSource;
        request.request = kad::kMainPipeFabricatedEvent;
        request.event.ctlrId = static_cast<std::uint8_t>(sender);
        std::snprintf(request.event.text, sizeof request.event.text, "sender %d event %d", sender,
                      i);
        // A sender that finds every instance busy tries again, as the library does.
        for (int attempt = 0; attempt < 50; ++attempt) {
          platform::PipeHandle pipe = nullptr;
          if (platform::PipeConnect(evtd::kMainPipe, platform::PipeAccess::kWrite, &pipe) != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
          }
          std::uint32_t written = 0;
          platform::PipeWrite(
              pipe, {reinterpret_cast<const std::uint8_t*>(&request), sizeof request}, &written);
          platform::PipeClose(&pipe);
          break;
        }
      }
    });
  }
  for (std::thread& sender : senders) sender.join();
  const std::vector<kad::AenEventRecord> got = WaitForEvents(kSenders * kEach);
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kSenders * kEach));
  EXPECT_EQ(ring_.header().valid, static_cast<std::uint32_t>(kSenders * kEach));
  std::ifstream file(RingPath(), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(file)), {});
  ASSERT_EQ(content.size(), (1 + got.size()) * evtd::kRecordSize);
  // Every event once, and the client got them in the order of the ring.
  std::vector<std::vector<bool>> seen(kSenders, std::vector<bool>(kEach, false));
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string record = content.substr((i + 1) * evtd::kRecordSize, evtd::kRecordSize);
    EXPECT_NE(record.find(std::string("TEXT:") + got[i].text + "|"), std::string::npos) << record;
    int sender = -1;
    int event = -1;
    ASSERT_EQ(std::sscanf(got[i].text, "sender %d event %d", &sender, &event), 2);
    ASSERT_TRUE(sender >= 0 && sender < kSenders && event >= 0 && event < kEach);
    EXPECT_FALSE(seen[static_cast<std::size_t>(sender)][static_cast<std::size_t>(event)]);
    seen[static_cast<std::size_t>(sender)][static_cast<std::size_t>(event)] = true;
  }
}

TEST_F(EventServiceTest, SecondServiceOfTheInstallationIsRefused) {
  evtd::EventService second(ring_, log_);
  volatile std::sig_atomic_t stop = 0;
  EXPECT_EQ(second.Serve(stop), 1);
  EXPECT_NE(ServiceLog().find("dravo-evtd: another event service owns the main pipe"),
            std::string::npos);
}

TEST_F(EventServiceTest, IncompatibleControllersRefuseRegistrations) {
  stop_ = 1;
  thread_.join();
  evtd::EventService refusing(ring_, log_, [] { return true; });
  volatile std::sig_atomic_t stop = 0;
  std::thread serving([&] { refusing.Serve(stop); });
  ASSERT_TRUE(dravo_test::WaitForMainPipe());
  kad::AenRegisterInput input{};
  input.callback = CollectEvent;
  EXPECT_EQ(kad::KadRegisterAen(&input, nullptr), kad::kStatusOnlyIncompatible);
  EXPECT_EQ(kad::gConfig.aenPipe, nullptr);
  EXPECT_NE(ServiceLog("incompatible controllers present").find("incompatible controllers present"),
            std::string::npos);
  stop = 1;
  serving.join();
}

TEST_F(EventServiceTest, StopRequestEndsTheService) {
  kad::MainPipeRequest stop{};
  stop.source = kad::kMainPipeSource;
  stop.request = evtd::kStopRequest;
  Send({reinterpret_cast<const std::uint8_t*>(&stop), sizeof stop});
  thread_.join();
  EXPECT_EQ(served_, 0);
  EXPECT_FALSE(dravo_test::MainPipeServed());
}

}  // namespace
}  // namespace evtd_test
