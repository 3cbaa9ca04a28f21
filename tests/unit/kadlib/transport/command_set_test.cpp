// The command builders: command block bytes, request type, target, data length and direction;
// the state decoders and the capability checks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "wire/array_config_records.h"
#include "kadlib/devices/command_status.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "tests/support/kadlib/fake_controller_fixture.h"

namespace kadlib_test {
namespace {

using kad::StatusCode;

class CommandSetTest : public FakeControllerFixture {};

struct BuilderCase {
  const char* name;
  std::function<StatusCode()> send;
  const char* cdb;
  std::uint8_t requestType;
  std::uint32_t handle;
  std::uint32_t dataLength;
  std::uint8_t flags;
};

std::uint8_t gData[16388];
wire::IoaStatus gStatus;

std::vector<BuilderCase> BuilderCases() {
  constexpr std::uint8_t kIn = 0x28, kOut = 0xA8;
  constexpr std::uint32_t kCtlr = 0xFFFFFFFF;
  static wire::ArrayConfigData config;
  config.bytes[0] = 100;  // total_length
  static wire::ResourceSlotInfo slots;
  return {
      {"StandardInquiry",
       [] {
         return kad::KadScsiInquiry(0, kCtlr, 0, 0xFF, {gData, 100});
       },
       "12000000640000000000000000000000", 0, kCtlr, 100, kIn},
      {"InquiryPage88",
       [] {
         return kad::KadScsiInquiry(0, kCtlr, 0, 0x88, {gData, 292});
       },
       "12018801240000000000000000000000", 0, kCtlr, 292, kIn},
      {"InquiryThroughPipe",
       [] {
         return kad::KadScsiInquiry(0, 0x1234, 5, 0xB1, {gData, 64});
       },
       "1201B100400000000000000000000000", 5, 0x1234, 64, kIn},
      {"ModeSense",
       [] {
         return kad::KadModeSense(0, 0x25, {gData, 255});
       },
       "1A002500FF0000000000000000000000", 0, kCtlr, 255, kIn},
      {"ModeSelect",
       [] {
         return kad::KadModeSelect(0, {gData, 20}, &gStatus);
       },
       "15110000140000000000000000000000", 0, kCtlr, 20, kOut},
      {"ReadCapacityVolume",
       [] {
         return kad::KadReadCapacity(0, 7, std::span<std::uint8_t, 8>(gData, 8), &gStatus, true);
       },
       "25000000000000000000000000000000", 0, 7, 8, kIn},
      {"ReadCapacityDisk",
       [] {
         return kad::KadReadCapacity(0, 9, std::span<std::uint8_t, 8>(gData, 8), &gStatus, false);
       },
       "25000000000000000000000000000000", 5, 9, 8, kIn},
      {"ReadCapacity16",
       [] {
         return kad::KadReadCapacity16(0, 7, std::span<std::uint8_t, 32>(gData, 32), &gStatus,
                                       true);
       },
       "9E100000000000000000000000200000", 0, 7, 32, kIn},
      {"StartUnit", [] { return kad::KadStartStopDevice(0, 7, true, &gStatus); },
       "1B000000010000000000000000000000", 0, 7, 0, kIn},
      {"StopUnit", [] { return kad::KadStartStopDevice(0, 7, false, &gStatus); },
       "1B000000000000000000000000000000", 0, 7, 0, kIn},
      {"TestUnitReady", [] { return kad::KadSendTUR(0, 3); }, "00000000000000000000000000000000", 0,
       3, 0, kIn},
      {"ReadBufferBios",
       [] {
         return kad::KadReadBuffer(0, 0, {gData, 8192}, 2, 0x0E, &gStatus);
       },
       "3C020E00000000200000000000000000", 0, kCtlr, 8192, kIn},
      {"ReadBufferUefi",
       [] {
         return kad::KadReadBuffer(0, 0x10000, {gData, 8192}, 2, 0x01, &gStatus);
       },
       "3C020101000000200000000000000000", 0, kCtlr, 8192, kIn},
      {"Read10",
       [] {
         return kad::KadReadSectors(0, 7, 0, 512, 512, {gData, 512}, &gStatus);
       },
       "28000000000000000100000000000000", 0, 7, 512, kIn},
      {"Read16PastThirtyTwoBits",
       [] {
         return kad::KadReadSectors(0, 7, 0xFFFFFFF0, 32 * 512, 512, {gData, 16384}, &gStatus);
       },
       "880000000000FFFFFFF0000000200000", 0, 7, 16384, kIn},
      {"Read16HighLba",
       [] {
         return kad::KadReadSectors(0, 7, 0x100000000ull, 512, 512, {gData, 512}, &gStatus);
       },
       "88000000000100000000000000010000", 0, 7, 512, kIn},
      {"ReadZeroBlocks",
       [] {
         return kad::KadReadSectors(0, 7, 0, 512, 4096, {gData, 512}, &gStatus);
       },
       "28000000000000000000000000000000", 0, 7, 512, kIn},
      {"Write10ForceUnitAccess",
       [] {
         return kad::KadWriteSectors(0, 7, 5, {gData, 1024}, 1024, 512, &gStatus);
       },
       "2A080000000500000200000000000000", 0, 7, 1024, kOut},
      {"Write16",
       [] {
         return kad::KadWriteSectors(0, 7, 0x123456789Aull, {gData, 512}, 512, 512, &gStatus);
       },
       "8A08000000123456789A000000010000", 0, 7, 512, kOut},
      {"DeviceStatus",
       [] {
         return kad::KadGetDeviceStatus(0, 7, std::span<std::uint8_t, 44>(gData, 44), &gStatus);
       },
       "C20000000000000000000000002C0000", 1, 7, 44, kIn},
      {"CacheEnable", [] { return kad::KadChangeCacheParameters(0, 1); },
       "D2140000000000000000000000000000", 1, kCtlr, 0, kIn},
      {"CacheDisable", [] { return kad::KadChangeCacheParameters(0, 0); },
       "D2141000000000000000000000000000", 1, kCtlr, 0, kIn},
      {"CacheQuery",
       [] {
         std::uint32_t mode;
         return kad::KadQueryCacheMode(0, &mode);
       },
       "D2150000000000000000000000100000", 1, kCtlr, 16, kIn},
      {"SetAllSupportedDevices", [] { return kad::KadSetAllSupportedDevice(0); },
       "FB800000000000000000000000000000", 1, kCtlr, 0, kOut},
      {"QueryConfigTable",
       [] {
         static wire::ConfigTable t;
         return kad::KadGetConfigTbl(0, &t);
       },
       "C5000000000000000000000010500000", 1, kCtlr, 4176, kIn},
      {"QueryArrayConfig",
       [] {
         static wire::ArrayConfigData d;
         std::uint8_t id = 0;
         return kad::kadGetArrayQueryData(&id, &d);
       },
       "F0000000000000000000000040040000", 1, kCtlr, 16388, kIn},
      {"StopArrayProtectionSpares",
       [] { return kad::KadPerformUnconfigureArray(0, &config, 1, &gStatus); },
       "F2010000000000000000000000640000", 1, kCtlr, 100, kOut},
      {"QueryCommandStatus",
       [] {
         static kad::CommandStatusList l;
         return kad::KadGetCommandStatusList(0, &l);
       },
       "CB000000000000000000000008040000", 1, kCtlr, 2052, kIn},
      {"QueryResourceSlotInfo",
       [] { return kad::KadGetResourceSlotInfo(0, 0x11223344, 520, &slots); },
       "D2190000000011223344000002080000", 1, kCtlr, 520, kIn},
  };
}

class BuilderTest : public CommandSetTest, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(BuilderTest, SendsItsCommandBlock) {
  const BuilderCase& c = GetParam();
  OpenController();
  ASSERT_EQ(c.send(), kad::kStatusSuccess);
  ASSERT_GE(backend_.requests().size(), 1u);
  std::string expected = c.cdb;
  std::erase(expected, ' ');
  EXPECT_EQ(CdbHex(0), expected);
  EXPECT_TRUE(Logged("CDB[" + expected + "]"));
  const wire::IoaRequest r = RequestHeader(backend_.requests()[0]);
  EXPECT_EQ(r.requestType, c.requestType);
  EXPECT_EQ(r.resourceHandle, c.handle);
  EXPECT_EQ(r.dataLength, c.dataLength);
  EXPECT_EQ(r.requestFlags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(CommandSet, BuilderTest, ::testing::ValuesIn(BuilderCases()),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(CommandSetTest, ChangeArrayIdentifierUsesTheAdditionalDataForm) {
  OpenController();
  kad::VdInfo info{};
  info.arrayId = 0x0102;
  std::uint8_t block[32] = {};
  block[8] = 0x81;
  ASSERT_EQ(kad::KadChangeArrayIdntf(0, info, kad::kChangeArrayOrderId, block), 0u);
  EXPECT_EQ(CdbHex(0), "FC800102000000000000000000000000");
  const auto packet = backend_.requests()[0];
  const wire::IoaRequest r = RequestHeader(packet);
  EXPECT_EQ(r.header.timeout, 120u);
  EXPECT_EQ(r.additionalDataLength, 32u);
  EXPECT_EQ(packet[112 + 8], 0x81u);
}

TEST_F(CommandSetTest, RescanFollowsASuccessfulUnconfigureOnly) {
  OpenController();
  wire::ArrayConfigData data{};
  data.bytes[0] = 4;
  wire::IoaStatus status{};
  EXPECT_EQ(kad::KadPerformUnconfigureArray(0, &data, 0, &status), 0u);
  ASSERT_EQ(backend_.requests().size(), 2u);
  EXPECT_EQ(backend_.requests()[1].size(), 29u);  // the rescan query
  EXPECT_EQ(kad::KadPerformUnconfigureArray(0, &data, 2, &status), kad::kStatusInvalidInput);
  EXPECT_TRUE(
      Logged("ERROR : Invalid Action Code received. Cannot perform Unconfigure Array protection"));
  data.bytes[0] = 0x05;  // 16389: more than the buffer holds
  data.bytes[1] = 0x40;
  EXPECT_EQ(kad::KadPerformUnconfigureArray(0, &data, 0, &status), kad::kStatusInvalidInput);
  EXPECT_EQ(backend_.requests().size(), 2u);
}

struct StateCase {
  std::uint8_t b0, b1, b2;
  std::uint32_t pdState;
  std::uint32_t vdState;
};

class StateDecodingTest : public CommandSetTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateDecodingTest, FirstMatchingRuleWins) {
  const StateCase c = GetParam();
  backend_.Serve(kPort0, AnswerWith(0, {c.b0, c.b1, c.b2}));
  OpenController();
  std::uint32_t state = 99;
  ASSERT_EQ(kad::KadGetPdState(0, 5, &state), 0u);
  EXPECT_EQ(state, c.pdState);
  ASSERT_EQ(kad::KadGetVdState(0, 5, &state), 0u);
  EXPECT_EQ(state, c.vdState);
}

INSTANTIATE_TEST_SUITE_P(
    CommandSet, StateDecodingTest,
    ::testing::Values(StateCase{0x00, 0x00, 0x00, 0, 0}, StateCase{0x0C, 0x00, 0x00, 3, 0},
                      StateCase{0x04, 0x80, 0x00, 1, 3}, StateCase{0x40, 0x00, 0x00, 1, 0},
                      StateCase{0x20, 0x00, 0x00, 1, 0}, StateCase{0x00, 0x00, 0x80, 1, 0},
                      StateCase{0x00, 0x80, 0x00, 2, 3}, StateCase{0x10, 0x00, 0x00, 0, 3},
                      StateCase{0x00, 0x00, 0x60, 0, 2}, StateCase{0x00, 0x00, 0x40, 0, 1},
                      StateCase{0x00, 0x00, 0x10, 0, 1}));

TEST_F(CommandSetTest, FailedStatusQueryKeepsThePresetStates) {
  backend_.Serve(kPort0, AnswerWith(0x05250000));
  OpenController();
  std::uint32_t state = 99;
  EXPECT_EQ(kad::KadGetPdState(0, 5, &state), 0x05250000u);
  EXPECT_EQ(state, kad::kPdStateFailed);
  EXPECT_TRUE(Logged("ERROR : Failed to get Device Status"));
  EXPECT_EQ(kad::KadGetVdState(0, 5, &state), 0x05250000u);
  EXPECT_EQ(state, kad::kVdStateOptimal);
  EXPECT_TRUE(Logged("ERROR : Failed to get Volume Status"));
}

TEST_F(CommandSetTest, CacheModeIsByteFourOfTheAnswer) {
  backend_.Serve(kPort0, AnswerWith(0, {0, 0, 0, 0, 0}));
  OpenController();
  std::uint32_t mode = 7;
  EXPECT_EQ(kad::KadQueryCacheMode(0, &mode), 0u);
  EXPECT_EQ(mode, 1u);
  CloseController();
  backend_.Serve(kPort0, AnswerWith(0, {0, 0, 0, 0, 3}));
  OpenController();
  EXPECT_EQ(kad::KadQueryCacheMode(0, &mode), 0u);
  EXPECT_EQ(mode, 0u);
  CloseController();
  backend_.Serve(kPort0, AnswerWith(0x05240000));
  OpenController();
  EXPECT_EQ(kad::KadQueryCacheMode(0, &mode), 0x05240000u);
  EXPECT_EQ(mode, 0u);  // unchanged
  EXPECT_TRUE(Logged("ERROR : Failed to query Controller cache Param."));
}

TEST(CapabilityChecks, MasksAndBits) {
  std::uint16_t mask = 0;
  EXPECT_EQ(kad::KadSupportedRaidLevel(0x00, &mask), 0u);
  EXPECT_EQ(mask, 0u);
  kad::KadSupportedRaidLevel(0x50, &mask);
  kad::KadSupportedRaidLevel(0xA0, &mask);
  EXPECT_EQ(mask, 0x0006u);
  EXPECT_EQ(kad::KadSupportedRaidLevel(0x50, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(kad::KadSupportedStripeSize(0x0180, &mask), 0u);
  EXPECT_EQ(mask, 0x0186u);
  EXPECT_EQ(kad::KadSupportedStripeSize(1, nullptr), kad::kStatusInvalidInput);

  EXPECT_EQ(kad::KadCheckRaidBit(1, 0x0002), 1);
  EXPECT_EQ(kad::KadCheckRaidBit(60, 0x0040), 1);
  EXPECT_EQ(kad::KadCheckRaidBit(5, 0x0002), 0);
  EXPECT_EQ(kad::KadCheckRaidBit(2, 0xFFFF), 0);
  EXPECT_EQ(kad::KadCheckStripeBit(3, 0xFFFF), 0);
  EXPECT_EQ(kad::KadCheckStripeBit(128, 0x0080), 1);
  EXPECT_EQ(kad::KadCheckStripeBit(0x8000, 0x7FFF), 0);
  EXPECT_EQ(kad::KadCheckStripeBit(0, 0xFFFF), 0);

  const std::uint8_t pages[] = {0x00, 0x03, 0x88};
  EXPECT_EQ(kad::KadIsSupportedPage(0x88, pages, 3), 1);
  EXPECT_EQ(kad::KadIsSupportedPage(0x88, pages, 2), 0);
  EXPECT_EQ(kad::KadIsSupportedPage(0x88, nullptr, 3), 0);
  const std::uint32_t values[] = {7, 0x1000};
  EXPECT_EQ(kad::KadIsPresentInList(0x1000, values, 2), 1);
  EXPECT_EQ(kad::KadIsPresentInList(8, values, 2), 0);
  EXPECT_EQ(kad::KadIsPresentInList(7, nullptr, 2), 0);
}

// A command status list with the given entries.
std::vector<std::uint8_t> StatusList(std::vector<kad::CommandStatusEntry> entries) {
  std::vector<std::uint8_t> bytes(kad::kCommandStatusListSize);
  bytes[3] = static_cast<std::uint8_t>(entries.size());
  std::memcpy(bytes.data() + 4, entries.data(), entries.size() * sizeof(kad::CommandStatusEntry));
  return bytes;
}

kad::CommandStatusEntry Task(std::uint16_t arrayId, std::uint8_t code, std::uint8_t status,
                             std::uint32_t handle) {
  kad::CommandStatusEntry entry{};
  entry.arrayId = arrayId;
  entry.commandCode = code;
  entry.status = status;
  entry.percentComplete = 42;
  entry.rebuildHandle = handle;
  return entry;
}

TEST_F(CommandSetTest, RebuildCheckTakesTheFirstRunningTaskOfTheArray) {
  backend_.Serve(kPort0,
                 AnswerWith(0, StatusList({Task(1, 0xF6, 2, 0x50), Task(0, 0xF6, 0, 0x60),
                                           Task(0, 0xF6, 2, 0x60), Task(0, 0xF3, 2, 0x70)})));
  OpenController();
  EXPECT_EQ(kad::KadIsPdRebuilding(0, 0x60, 0), 1);
  EXPECT_TRUE(Logged("--- 246 Command Status 42 % Complete"));
  EXPECT_EQ(kad::KadIsPdRebuilding(0, 0x70, 0), 0);  // the first running one is not its rebuild
  EXPECT_EQ(kad::KadIsPdRebuilding(0, 0x50, 1), 1);
  EXPECT_EQ(kad::KadIsPdRebuilding(0, 0x50, 2), 0);
  const std::size_t sent = backend_.requests().size();
  EXPECT_EQ(kad::KadIsPdRebuilding(0, 0x50, 65), 0);
  EXPECT_EQ(backend_.requests().size(), sent);  // decided without asking
}

}  // namespace
}  // namespace kadlib_test
