// The driver request transport: packet layout, the retry and IOASC rules, the shared device
// handle and the driver queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "kadlib/global_config.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/transport.h"
#include "tests/support/kadlib/fake_controller_fixture.h"

namespace kadlib_test {
namespace {

using wire::IoaRequest;
using wire::IoaStatus;

class TransportTest : public FakeControllerFixture {
 protected:
  // Read from the shared configuration on each call, so it follows a close and reopen. It is a
  // usable handle only after OpenController.
  platform::DeviceHandle device() const { return kad::gConfig.controllers[0].deviceHandle; }
};

// The range is half open: 28 to 40 covers the 12 bytes 28 through 39. The end must not exceed the
// packet's size.
bool AllZero(const std::vector<std::uint8_t>& packet, std::size_t from, std::size_t to) {
  return std::all_of(packet.begin() + static_cast<std::ptrdiff_t>(from),
                     packet.begin() + static_cast<std::ptrdiff_t>(to),
                     [](auto b) { return b == 0; });
}

TEST_F(TransportTest, StandardInquiryPacketIsLaidOutByteForByte) {
  OpenController();
  std::uint8_t data[100] = {};  // callers zero their buffers; reads send them too
  ASSERT_EQ(kad::KadScsiInquiry(0, 0xFFFFFFFF, wire::kRequestScsi, kad::kStandardInquiry, data),
            kad::kStatusSuccess);
  // The fifth CDB byte, 0x64, is the allocation length and matches the 100-byte buffer.
  EXPECT_TRUE(Logged("CDB[12000000640000000000000000000000]"));

  const auto requests = backend_.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::vector<std::uint8_t>& packet = requests[0];
  // The data begins at byte 848, so a packet is 848 bytes plus the length of its data.
  ASSERT_EQ(packet.size(), 848u + 100u);
  const IoaRequest r = RequestHeader(packet);
  EXPECT_EQ(r.header.headerLength, 28u);
  EXPECT_EQ(std::memcmp(r.header.signature, "ZTVRAID\0", 8), 0);
  EXPECT_EQ(r.header.timeout, 2u);
  EXPECT_EQ(r.header.controlCode, 0x0F000000u);
  EXPECT_EQ(r.header.returnCode, 0u);
  // The length leaves out the 28-byte header itself: 948 - 28 = 920.
  EXPECT_EQ(r.header.length, 948u - 28u);
  EXPECT_EQ(r.resourceHandle, 0xFFFFFFFFu);
  EXPECT_EQ(r.descriptorLength, 0u);
  EXPECT_EQ(r.dataLength, 100u);
  EXPECT_EQ(r.statusBlockLength, 304u);
  EXPECT_EQ(r.additionalDataOffset, 0u);
  EXPECT_EQ(r.additionalDataLength, 0u);
  EXPECT_EQ(r.requestType, 0u);
  // 0x28 is 0x08 with 0x20. The other tests show 0x08 alone on a request without data and 0x80
  // added when data goes out.
  EXPECT_EQ(r.requestFlags, 0x28u);
  // Every byte that is not a field is zero, and so are the status block and the data.
  EXPECT_TRUE(AllZero(packet, 28, 40));
  // The gaps between these ranges are the fields in use. The one from 96 to 112 holds the 16 CDB
  // bytes, which are not zero here.
  EXPECT_TRUE(AllZero(packet, 44, 56));
  EXPECT_TRUE(AllZero(packet, 64, 72));
  EXPECT_TRUE(AllZero(packet, 74, 76));
  EXPECT_TRUE(AllZero(packet, 80, 92));
  EXPECT_TRUE(AllZero(packet, 94, 96));
  EXPECT_TRUE(AllZero(packet, 112, 948));
}

TEST_F(TransportTest, CommandWithoutDataIsExactly848Bytes) {
  OpenController();
  ASSERT_EQ(kad::KadSendTUR(0, 0x1234), kad::kStatusSuccess);
  const auto requests = backend_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 848u);
  // Without data only the fixed part is left: 848 - 28 = 820.
  EXPECT_EQ(RequestHeader(requests[0]).header.length, 820u);
  EXPECT_EQ(RequestHeader(requests[0]).resourceHandle, 0x1234u);
}

TEST_F(TransportTest, DataOutGoesInAndComesBackOut) {
  backend_.Serve(kPort0, [](std::span<std::uint8_t> packet) {
    // Byte 848 is the first data byte. The handler edits the packet in place, and the change from
    // 1 to 0xEE must reach the caller's buffer.
    packet[848] = 0xEE;  // the driver may rewrite the data of a write
    return platform::kErrorNone;
  });
  OpenController();
  std::uint8_t data[3] = {1, 2, 3};
  IoaStatus status{};
  ASSERT_EQ(kad::KadModeSelect(0, data, &status), kad::kStatusSuccess);
  const IoaRequest r = RequestHeader(backend_.requests()[0]);
  EXPECT_EQ(r.requestFlags, 0x08u | 0x20u | 0x80u);
  // The second data byte is one the handler leaves alone, so it shows what the caller sent.
  EXPECT_EQ(backend_.requests()[0][849], 2u);
  EXPECT_EQ(data[0], 0xEEu);
}

TEST_F(TransportTest, AdditionalDataFormCarriesTimeoutAndParameterBlock) {
  OpenController();
  std::uint8_t block[32] = {};
  block[8] = 0x83;
  // Marking the last byte of the block proves that all 32 bytes are copied, not just the start.
  block[31] = 0x5A;
  const kad::Cdb cdb{0xFC, 0x80};
  IoaStatus status{};
  // The 120 becomes the header's timeout and the 1 after it the request type; the plain form sent
  // 2 and 0 for the inquiry.
  ASSERT_EQ(kad::ztv_ioctl_with_addl(device(), 0xFFFFFFFF, cdb, wire::kRequestIoa, {}, kad::kNoData,
                                     &status, 120, 1, block),
            kad::kStatusSuccess);
  const auto packet = backend_.requests()[0];
  const IoaRequest r = RequestHeader(packet);
  EXPECT_EQ(r.header.timeout, 120u);
  EXPECT_EQ(r.descriptorLength, 16u);
  // The block sits at packet byte 112, so the offset is not counted from the start of the packet:
  // 112 - 80 = 32.
  EXPECT_EQ(r.additionalDataOffset, 80u);
  EXPECT_EQ(r.additionalDataLength, 32u);
  EXPECT_EQ(r.requestType, 1u);
  EXPECT_EQ(r.requestFlags, 0x08u);
  EXPECT_EQ(packet[112 + 8], 0x83u);
  EXPECT_EQ(packet[112 + 31], 0x5Au);
  // The block lies inside the fixed 848 bytes and does not lengthen the packet. What it leaves
  // unused stays zero.
  EXPECT_TRUE(AllZero(packet, 112 + 32, 848));
  EXPECT_TRUE(Logged("ZTV_WIN_DRIVER_IOCTL with Additional Data"));
  EXPECT_TRUE(Logged("Bytes returned by DevIoCtrl 848"));

  // A block of 256 bytes is refused outright rather than cut short.
  std::uint8_t tooLong[256] = {};
  EXPECT_EQ(kad::ztv_ioctl_with_addl(device(), 0xFFFFFFFF, cdb, wire::kRequestIoa, {}, kad::kNoData,
                                     &status, 120, 1, tooLong),
            kad::kStatusInvalidInput);
}

// The IOASC the controller answers with, and the status the caller should get for it; 0 is
// success.
struct IoascCase {
  std::uint32_t ioasc;
  kad::StatusCode expected;
};

class IoascRuleTest : public TransportTest, public ::testing::WithParamInterface<IoascCase> {};

TEST_P(IoascRuleTest, OnlyFailingSenseKeysArePassedUp) {
  const IoascCase c = GetParam();
  backend_.Serve(kPort0, AnswerWith(c.ioasc));
  OpenController();
  IoaStatus status{};
  // The CDB and the handle are placeholders, since the served answer is the same whatever is sent.
  const kad::Cdb cdb{};
  EXPECT_EQ(kad::ztv_ioctl(device(), 1, cdb, 0, {}, kad::kNoData, &status), c.expected);
  EXPECT_EQ(status.ioasc, c.ioasc);  // the caller sees the status block either way

  // The additional-data form applies the same rule itself.
  std::uint8_t block[32] = {};
  EXPECT_EQ(kad::ztv_ioctl_with_addl(device(), 1, cdb, 1, {}, kad::kNoData, &status, 120, 1, block),
            c.expected);
}

// The sense key in the top byte decides. Keys 0, 1 and 6 count as success even with a code behind
// them, as 0x06290000 does, while 2, 5 and 0x0B are returned unchanged. A nonzero IOASC is
// therefore not in itself a failure.
INSTANTIATE_TEST_SUITE_P(Transport, IoascRuleTest,
                         ::testing::Values(IoascCase{0x00000000, 0}, IoascCase{0x0000000A, 0},
                                           IoascCase{0x01180000, 0}, IoascCase{0x06290000, 0},
                                           IoascCase{0x02040100, 0x02040100},
                                           IoascCase{0x05250000, 0x05250000},
                                           IoascCase{0x0B5A0000, 0x0B5A0000}));

TEST_F(TransportTest, BusyTwiceSleepsTwiceAndFails) {
  // A third attempt would be answered with 0x05240000. Getting kStatusRequestFailed instead shows
  // that the transport gives up after two.
  backend_.Serve(kPort0, RefuseThen(2, platform::kErrorBusy, AnswerWith(0x05240000)));
  OpenController();
  IoaStatus status{};
  status.ioasc = 0x12345678;  // nothing is copied back after failed attempts
  const kad::Cdb cdb{};
  EXPECT_EQ(kad::ztv_ioctl(device(), 1, cdb, 0, {}, kad::kNoData, &status),
            kad::kStatusRequestFailed);
  EXPECT_EQ(status.ioasc, 0x12345678u);
  EXPECT_EQ(backend_.requests().size(), 2u);
  // It sleeps after the last attempt too, although no retry follows.
  EXPECT_EQ(Sleeps(), (std::vector<std::uint32_t>{500, 500}));
  const auto lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "ZTV_WIN_DRIVER_IOCTL: Error in DeviceIoControl : 170"),
            2);
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "ERROR : Device Busy , Waiting for 500 mili sec"), 2);
}

TEST_F(TransportTest, RetryAfterOneRefusalSucceedsAndOtherErrorsDoNotSleep) {
  // One refusal is within the two attempts, so the second one succeeds after a single sleep.
  backend_.Serve(kPort0, RefuseThen(1, platform::kErrorBusy, AnswerWith(0)));
  OpenController();
  IoaStatus status{};
  const kad::Cdb cdb{};
  EXPECT_EQ(kad::ztv_ioctl(device(), 1, cdb, 0, {}, kad::kNoData, &status), kad::kStatusSuccess);
  EXPECT_EQ(Sleeps().size(), 1u);

  // Without this the sleep from the first half would spoil the final check.
  ClearSleeps();
  // The third answer would be a success, so the failure shows that other errors also get two
  // attempts, only without the wait between them.
  backend_.Serve(kPort0, RefuseThen(2, platform::kErrorGenFailure, AnswerWith(0)));
  CloseController();
  OpenController();
  EXPECT_EQ(kad::ztv_ioctl(device(), 1, cdb, 0, {}, kad::kNoData, &status),
            kad::kStatusRequestFailed);
  EXPECT_TRUE(Sleeps().empty());
}

TEST_F(TransportTest, NullStatusBlockIsRefusedBeforeSending) {
  OpenController();
  const kad::Cdb cdb{};
  // The status block is where the controller's answer goes, so a null one is refused while nothing
  // has been sent yet.
  EXPECT_EQ(kad::ztv_ioctl(device(), 1, cdb, 0, {}, kad::kNoData, nullptr),
            kad::kStatusInvalidInput);
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(TransportTest, NestedOpensShareOneDeviceOpen) {
  kad::ControllerEntry& entry = kad::gConfig.controllers[0];
  ASSERT_EQ(kad::ztv_open(0, entry.devicePath, kad::kAccessReadWrite, kad::kShareRead,
                          &entry.deviceHandle),
            0u);
  // The sharing and access codes no longer matter once the device is open.
  ASSERT_EQ(kad::ztv_open(0, entry.devicePath, 7, 9, &entry.deviceHandle), 0u);
  EXPECT_EQ(backend_.opens(), 1);
  EXPECT_EQ(backend_.lastShare(), platform::DeviceShare::kShareRead);
  EXPECT_EQ(entry.openCount, 2);
  EXPECT_TRUE(Logged("DEBUG: New Thread Active. Total <2>"));

  // Each open needs its own close. The first only lowers the count from 2 to 1, and the handle
  // must stay valid for the remaining user.
  EXPECT_EQ(kad::ztv_close(0, &entry.deviceHandle), 0u);
  EXPECT_TRUE(Logged("DEBUG: Active Thread Count <1> , Handle not Closed"));
  EXPECT_EQ(backend_.closes(), 0);
  EXPECT_NE(entry.deviceHandle, platform::kInvalidDevice);

  // The last close releases the device and resets the handle, so that a later open starts afresh.
  EXPECT_EQ(kad::ztv_close(0, &entry.deviceHandle), 0u);
  EXPECT_TRUE(Logged("DEBUG_: Controller Handle Closed."));
  EXPECT_EQ(backend_.closes(), 1);
  EXPECT_EQ(entry.deviceHandle, platform::kInvalidDevice);
  EXPECT_EQ(entry.openCount, 0);
}

TEST_F(TransportTest, FailedOpenLeavesTheCountForTheNextTry) {
  kad::ControllerEntry& entry = kad::gConfig.controllers[0];
  backend_.RefuseOpens(platform::kErrorAccessDenied);
  EXPECT_EQ(kad::ztv_open(0, entry.devicePath, kad::kAccessReadWrite, kad::kShareNone,
                          &entry.deviceHandle),
            kad::kStatusRequestFailed);
  // 5 is the platform's access-denied error.
  EXPECT_TRUE(Logged(" Error: Controller open in Ioctl Failed : 5"));
  // A count left at 1 would stand for a user who holds no device handle.
  EXPECT_EQ(entry.openCount, 0);

  // Setting no error lifts the refusal, and the same call now succeeds.
  backend_.RefuseOpens(platform::kErrorNone);
  EXPECT_EQ(kad::ztv_open(0, entry.devicePath, kad::kAccessReadWrite, kad::kShareNone,
                          &entry.deviceHandle),
            kad::kStatusSuccess);
  EXPECT_EQ(entry.openCount, 1);
}

TEST_F(TransportTest, UnknownAccessOrSharingCodesAreRefused) {
  kad::ControllerEntry& entry = kad::gConfig.controllers[0];
  // Only the access code is wrong here, and only the sharing code in the next call, so each check
  // is met on its own.
  EXPECT_EQ(kad::ztv_open(0, entry.devicePath, 3, kad::kShareNone, &entry.deviceHandle),
            kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("Invalid File Open Type Supplied"));
  EXPECT_EQ(kad::ztv_open(0, entry.devicePath, kad::kAccessRead, 3, &entry.deviceHandle),
            kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("Invalid File Share Type Supplied"));
  EXPECT_EQ(backend_.opens(), 0);
  EXPECT_EQ(entry.openCount, 0);
}

TEST_F(TransportTest, DriverQueryChecksTheAnswerSizeBeforeSending) {
  OpenController();
  // One byte less than the 256 that the PCI query expects.
  std::uint8_t answer[255];
  const kad::Cdb pci{wire::kQueryPciInformation};
  EXPECT_EQ(kad::ztv_query_driver(0, device(), pci, answer), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR: buffer size mismatch in driver ioctl.Expecting: 256 , actual: 255"));
  EXPECT_TRUE(backend_.requests().empty());

  // An opcode that names no query is refused as well, before the answer size could matter.
  const kad::Cdb unknown{6};
  std::uint8_t none[1];
  EXPECT_EQ(kad::ztv_query_driver(0, device(), unknown, none), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("Invalid Opcode for Driver Ioctl "));
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(TransportTest, RescanGoesOutWithOneDataByteWhateverTheAnswerSize) {
  OpenController();
  const kad::Cdb rescan{wire::kQueryRescan};
  // The other queries are held to an exact answer size; a rescan accepts an empty buffer, and the
  // 8 bytes further down just as well.
  EXPECT_EQ(kad::ztv_query_driver(0, device(), rescan, {}), kad::kStatusSuccess);
  const auto requests = backend_.requests();
  ASSERT_EQ(requests.size(), 1u);
  // The 28-byte header and one data byte. A driver query has none of the 848-byte layout that
  // controller requests use.
  ASSERT_EQ(requests[0].size(), 29u);
  wire::PacketHeader header;
  std::memcpy(&header, requests[0].data(), sizeof(header));
  EXPECT_EQ(header.headerLength, 28u);
  EXPECT_EQ(std::memcmp(header.signature, "ZTVRAID\0", 8), 0);
  EXPECT_EQ(header.timeout, 2u);
  // The control code ends in the query's opcode, 4, which is also the first byte of the logged
  // CDB.
  EXPECT_EQ(header.controlCode, 0x0D000004u);
  EXPECT_EQ(header.length, 1u);
  EXPECT_EQ(requests[0][28], 0u);
  EXPECT_TRUE(Logged("Driver Ioctl for ZTV_OS_RESCAN_CHANNEL"));
  EXPECT_TRUE(Logged("CDB[04000000000000000000000000000000]"));

  std::uint8_t large[8] = {};
  EXPECT_EQ(kad::ztv_query_driver(0, device(), rescan, large), kad::kStatusSuccess);
}

TEST_F(TransportTest, DriverQueryAnswerIsCopiedFromAfterTheHeader) {
  backend_.Serve(kPort0, [](std::span<std::uint8_t> packet) {
    // Any size other than the header plus the 4 answer bytes fails the query, so success also
    // confirms the packet's length.
    if (packet.size() != 28 + 4) return platform::kErrorInvalidParameter;
    packet[28] = 0x78;
    packet[31] = 0x12;
    return platform::kErrorNone;
  });
  OpenController();
  const kad::Cdb adapterId{wire::kQueryAdapterId};
  std::uint8_t answer[4] = {};
  EXPECT_EQ(kad::ztv_query_driver(0, device(), adapterId, answer), kad::kStatusSuccess);
  EXPECT_EQ(answer[0], 0x78u);
  EXPECT_EQ(answer[3], 0x12u);
}

TEST_F(TransportTest, DriverQueryIsSentOnceAndWaitsWhenBusy) {
  // ztv_ioctl gets past a single refusal by trying again. A driver query still waits 500 ms but
  // then fails without a second attempt.
  backend_.Serve(kPort0, RefuseThen(1, platform::kErrorBusy, AnswerWith(0)));
  OpenController();
  const kad::Cdb version{wire::kQueryDriverVersion};
  // The size has to suit the version query, or it would be refused before the busy driver is
  // reached.
  std::uint8_t answer[24];
  EXPECT_EQ(kad::ztv_query_driver(0, device(), version, answer), kad::kStatusRequestFailed);
  EXPECT_EQ(backend_.requests().size(), 1u);
  EXPECT_EQ(Sleeps(), std::vector<std::uint32_t>{500});
}

TEST_F(TransportTest, DumpHexRefusesNull) {
  EXPECT_EQ(kad::KadDumpHex(nullptr, 4, "CDB"), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("KadDumpHex: received NULL!! rejecting request"));
  const std::uint8_t bytes[] = {0x0A, 0xFF};
  EXPECT_EQ(kad::KadDumpHex(bytes, 2, "X"), kad::kStatusSuccess);
  // Two upper-case digits for each byte with no separators, after the caller's label.
  EXPECT_TRUE(Logged("X[0AFF]"));
}

}  // namespace
}  // namespace kadlib_test
