// Quick initialization of an existing virtual disk (index 22): synchronously and in the
// background thread, its events, and the lookups and failures around it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "emulator/derive.h"
#include "kadlib/controller_lock.h"
#include "kadlib/devices/vd_init.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/fake_controller_fixture.h"
#include "tests/support/kadlib/create_fixture.h"

namespace kadlib_create_test {
namespace {

using emu::CounterKind;

// Virtual disk 2 "Scratch" of this scenario holds no partition table.
constexpr char kScenario[] = "boot-and-partitions";
// Serves both as the array id for looking up the emulated state and as the virtual disk id in
// requests; in this scenario the two are the same.
constexpr std::uint16_t kScratch = 2;

// Mode 0 runs the initialization within the call and mode 1 hands it to the background thread. The
// controller index stays 0 through the value-initialization.
kad::VdInitRequest Request(std::uint32_t vdId, std::uint32_t initMode) {
  kad::VdInitRequest request{};
  request.vdId = vdId;
  request.initMode = initMode;
  return request;
}

class VdInitializeTest : public CreateFixture {
 protected:
  // Reads the state anew on each call, so it shows the writes made so far. It returns a copy
  // because the pointer from FindArray leads into the local state, and it needs the array to exist
  // since the pointer is not checked.
  emu::Array Scratch() const {
    const emu::State state = State(0);
    return *emu::FindArray(state, kScratch);
  }

  // The background thread has ended once its EXIT line is in the log.
  bool WaitForTheThread() const {
    // Polls every 10 ms up to 1000 times, so a thread that never ends fails the test after about
    // 10 seconds instead of hanging it.
    for (int i = 0; i < 1000; ++i) {
      if (Logged("EXIT  --- KadFastInitThread")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Checks the pair of events in the order they arrived. The ASSERT leaves this helper alone and
  // not the calling test, but it keeps the loop from reading events that are not there.
  static void ExpectQuickInitEvents(const std::vector<kad::AenEventRecord>& events,
                                    std::uint32_t vdId) {
    ASSERT_EQ(events.size(), 2u);
    const char* texts[] = {"started", "completed"};
    for (std::size_t i = 0; i < 2; ++i) {
      // The two codes are consecutive: 9113 for started at index 0 and 9114 for completed at index
      // 1, matching the texts.
      EXPECT_EQ(events[i].eventCode, 9113 + i);
      EXPECT_EQ(events[i].ctlrId, 0);
      EXPECT_EQ(events[i].eventType, kad::kEventOperationProgress);
      EXPECT_EQ(events[i].deviceType, kad::kEventDeviceVirtualDisk);
      EXPECT_EQ(events[i].deviceId, vdId);
      EXPECT_EQ(events[i].severity, 2u);
      EXPECT_EQ(std::string(events[i].text),
                "Virtual Disk " + std::to_string(vdId) + " Quick initialization " + texts[i]);
    }
  }
};

TEST_F(VdInitializeTest, SynchronousInitializationZeroesBothEndsBetweenItsEvents) {
  // The volume is stopped beforehand, so finding it started afterwards shows that the
  // initialization did it.
  Start(kScenario, [](emu::State& s) { emu::FindArray(s, kScratch)->started = false; });
  // The sink has to be listening before the call, as the started event is sent during it.
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::VdInitRequest request = Request(kScratch, 0);
  ASSERT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &request, nullptr), kad::kStatusSuccess);

  const emu::Array array = Scratch();
  EXPECT_TRUE(array.started);
  const std::uint64_t last = emu::VolumeBlocks(array) - 1;
  ASSERT_EQ(array.sectors.size(), 2u);
  EXPECT_EQ(array.sectors[0].lba, 0u);
  EXPECT_EQ(array.sectors[0].blocks, 16384u);
  // The end range includes the last LBA: last - 16383 to last makes 16384 blocks, the same 8 MiB
  // as at the start.
  EXPECT_EQ(array.sectors[1].lba, last - 16383);
  EXPECT_EQ(array.sectors[1].blocks, 16384u);
  // Both events must have arrived before the list is read; otherwise the check could run ahead of
  // their delivery.
  ASSERT_TRUE(sink.WaitForRequests(2));
  ExpectQuickInitEvents(sink.Events(), kScratch);
}

TEST_F(VdInitializeTest, PartiallyConfiguredDiskIsFoundByItsIdWithBit7) {
  // The controller now holds 0x80 | 2 = 0x82 as the order id while the request still says 2, so
  // the lookup has to succeed with bit 7 set as well.
  Start(kScenario, [](emu::State& s) { emu::FindArray(s, kScratch)->order_id = 0x80 | kScratch; });
  kad::VdInitRequest request = Request(kScratch, 0);
  EXPECT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &request, nullptr), kad::kStatusSuccess);
  EXPECT_EQ(Scratch().sectors.size(), 2u);
}

TEST_F(VdInitializeTest, FailingWriteStillSendsTheCompletedEvent) {
  Start(kScenario);
  emu::FaultRule rule = kadlib_test::StatusFault(emu::FaultRequest::kScsi, 0x2A, 0x03110B00);
  // Three writes pass and the fourth fails, which leaves 3 in the volume's write count. The caller
  // gets the status of that fourth write.
  rule.skip = 3;
  AddFault(0, rule);
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::VdInitRequest request = Request(kScratch, 0);
  EXPECT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &request, nullptr), 0x03110B00u);
  EXPECT_EQ(Scratch().writes, 3u);
  ASSERT_TRUE(sink.WaitForRequests(2));
  // The completed event means that the run is over, not that it went well. Its code, text and
  // severity are the same after a failure, so just the returned status tells the two apart.
  ExpectQuickInitEvents(sink.Events(), kScratch);
}

TEST_F(VdInitializeTest, VolumeThatDoesNotStartIsNotInitialized) {
  Start(kScenario);
  // The start comes before the first event. When it fails, neither event is sent and nothing is
  // written, unlike a failure during the writes.
  AddFault(0, kadlib_test::StatusFault(emu::FaultRequest::kScsi, 0x1B, 0x04448300));
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::VdInitRequest request = Request(kScratch, 0);
  EXPECT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &request, nullptr), 0x04448300u);
  EXPECT_TRUE(Scratch().sectors.empty());
  // Nothing is expected here, so the wait is kept to 50 ms; without it a late event would be
  // missed.
  EXPECT_FALSE(sink.WaitForRequests(1, 50));
}

TEST_F(VdInitializeTest, UnknownDiskAndModeAreRefused) {
  Start(kScenario);
  // Id 5 does not exist in this scenario while the mode is valid, so the lookup is what fails. The
  // next request turns this around with a known disk and mode 2.
  kad::VdInitRequest unknown = Request(5, 0);
  EXPECT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &unknown, nullptr), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("KadGetVdInfoFromOrderId Failed"));
  kad::VdInitRequest badMode = Request(kScratch, 2);
  EXPECT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &badMode, nullptr),
            kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR : invalid Init Mode supplied"));
  EXPECT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, nullptr, nullptr), kad::kStatusInvalidInput);
  // Even in background mode a wrong controller index is refused in the call itself, before a
  // thread is involved. An unknown disk, in contrast, is noticed only by the thread.
  kad::VdInitRequest wrongController = Request(kScratch, 1);
  wrongController.ctlrId = 3;
  EXPECT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &wrongController, nullptr),
            kad::kStatusInvalidInput);
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x2A), 0u);
}

TEST_F(VdInitializeTest, BackgroundInitializationReportsThroughItsEvents) {
  Start(kScenario);
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::VdInitRequest request = Request(kScratch, 1);
  // Success here says that the work was handed over, not that it is done. The test therefore waits
  // for both events and the end of the thread before it looks at the volume.
  ASSERT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &request, nullptr), kad::kStatusSuccess);
  ASSERT_TRUE(sink.WaitForRequests(2));
  ASSERT_TRUE(WaitForTheThread());
  ExpectQuickInitEvents(sink.Events(), kScratch);
  EXPECT_EQ(Scratch().sectors.size(), 2u);
  // 79 writes at each end, 158 in all, the same as a creation makes; the background run takes no
  // shortcut.
  EXPECT_EQ(Scratch().writes, 2u * 79);
}

TEST_F(VdInitializeTest, LibraryStaysOpenWhileTheBackgroundInitializationRuns) {
  Start(kScenario);
  // With the controller's lock held here the thread waits for it, still running.
  ASSERT_EQ(kad::KadWaitOnMutex(0), kad::kStatusSuccess);
  kad::VdInitRequest request = Request(kScratch, 1);
  ASSERT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &request, nullptr), kad::kStatusSuccess);
  // Closing is refused as long as the thread is at work, because the thread still needs the open
  // library. The refusal must leave the library usable, as the thread completes its writes
  // afterwards.
  EXPECT_EQ(CloseLibrary(), kad::kStatusNotPermitted);
  // Release the lock before waiting for the thread; the other way round the thread could not go on
  // and the wait would run out.
  kad::KadReleaseMutex(0);
  ASSERT_TRUE(WaitForTheThread());
  EXPECT_EQ(Scratch().sectors.size(), 2u);
  EXPECT_EQ(CloseLibrary(), kad::kStatusSuccess);
}

TEST_F(VdInitializeTest, BackgroundInitializationOfAnUnknownDiskEndsQuietly) {
  Start(kScenario);
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  // Nobody is left to take the thread's error, so an unknown disk still gives success here and
  // shows up in the log alone, with no event.
  kad::VdInitRequest request = Request(6, 1);
  EXPECT_EQ(KadInvokeMethod(kad::kApiInitializeVolume, &request, nullptr), kad::kStatusSuccess);
  // The absence of events and writes means something only after the thread has ended.
  ASSERT_TRUE(WaitForTheThread());
  EXPECT_TRUE(Logged("KadGetVdInfoFromOrderId Failed"));
  EXPECT_TRUE(sink.Requests().empty());
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x2A), 0u);
}

// The emulated volumes have 512- or 4096-byte blocks and sizes a volume can have; a controller
// that reports another geometry is played by the fake device.
class FastInitGeometryTest : public kadlib_test::FakeControllerFixture {
 protected:
  // Counts WRITE (10) and WRITE (16) among the requests the fake device has recorded. The record
  // goes on across openings of the controller, so a test with several cases has to subtract the
  // count from before.
  std::size_t Writes() const {
    std::size_t writes = 0;
    for (const auto& packet : backend_.requests()) {
      const std::uint8_t opcode = kadlib_test::RequestHeader(packet).cdb[0];
      writes += opcode == 0x2A || opcode == 0x8A ? 1 : 0;
    }
    return writes;
  }
};

// Covers the limits of the block length: 0, exactly one write of 0x1A000 = 106496 bytes, one byte
// more, and a larger power of two. 8 MiB is about 78.77 blocks of 106496 bytes, so the two ends
// round differently and take 78 and 79 writes.
TEST_F(FastInitGeometryTest, EveryWriteMustHoldAWholeBlock) {
  struct Case {
    std::uint32_t blockLength;
    kad::StatusCode expected;
    std::size_t writes;
  };
  // A block longer than one write of 0x1A000 bytes: the end zeroing's LBA would never advance.
  for (const Case& c :
       {Case{0, kad::kStatusInvalidInput, 0}, Case{0x1A001, kad::kStatusInvalidInput, 0},
        Case{0x20000, kad::kStatusInvalidInput, 0}, Case{0x1A000, kad::kStatusSuccess, 78 + 79}}) {
    // Taken before each case so that the writes of earlier cases are not counted again.
    const std::size_t before = Writes();
    const std::uint32_t b = c.blockLength;
    // READ CAPACITY (10): last LBA 0xFFFFF and the block length.
    backend_.Serve(kadlib_test::kPort0,
                   kadlib_test::AnswerWith(
                       0, {0x00, 0x0F, 0xFF, 0xFF, static_cast<std::uint8_t>(b >> 24),
                           static_cast<std::uint8_t>(b >> 16), static_cast<std::uint8_t>(b >> 8),
                           static_cast<std::uint8_t>(b)}));
    OpenController();
    EXPECT_EQ(kad::KadPerformFastInit(0, 0x00020000), c.expected) << b;
    CloseController();
    EXPECT_EQ(Writes() - before, c.writes) << b;
  }
  // The length is logged in decimal: 131072 is the 0x20000 case.
  EXPECT_TRUE(
      Logged("ERROR : Volume reports a block length of 131072, Quick initialization skipped"));
}

// Each 64-bit LBA is at or below 2^64 - 1, and adding 208 near the top wraps round to a small
// number. A loop that runs while its LBA is not past the last one would never stop, so the end
// zeroing must finish by other means.
TEST_F(FastInitGeometryTest, LastLbaAtTheTopOfThe64BitRangeEndsTheEndZeroing) {
  // READ CAPACITY (10) sends the host to (16), which reports 2^64 - 1 as the last LBA.
  backend_.Serve(kadlib_test::kPort0, [](std::span<std::uint8_t> packet) {
    const std::uint8_t opcode = kadlib_test::RequestHeader({packet.begin(), packet.end()}).cdb[0];
    // Stays empty for commands other than the two capacity reads, which are then answered with
    // status 0 and no data. Both capacity answers give a block length of 0x200 = 512.
    std::vector<std::uint8_t> data;
    if (opcode == 0x25) data = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x02, 0x00};
    if (opcode == 0x9E) {
      data = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x02, 0x00};
    }
    // AnswerWith returns a responder, which is called at once with this packet, so the answer can
    // depend on the command.
    return kadlib_test::AnswerWith(0, data)(packet);
  });
  OpenController();
  EXPECT_EQ(kad::KadPerformFastInit(0, 0x00020000), kad::kStatusSuccess);
  CloseController();
  // 79 writes at each end, as on a volume of ordinary size: the extreme address neither cuts the
  // end range short nor repeats it.
  EXPECT_EQ(Writes(), 79u + 79u);
}

}  // namespace
}  // namespace kadlib_create_test
