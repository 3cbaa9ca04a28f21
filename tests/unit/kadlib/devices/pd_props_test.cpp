// Physical disk properties: every PdProps field from its source in the emulated state, the
// capacity readings, the informational exceptions count, the link speed, the form factor, the
// membership, the failures that leave fields zero, and the all-disk record with its limit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emulator/derive.h"
#include "kadlib/controller_access.h"
#include "kadlib/devices/pd_props_helpers.h"
#include "kadlib/transport/transport.h"
#include "tests/support/kadlib/create_fixture.h"

namespace kadlib_create_test {
namespace {

using emu::CounterKind;

// The mixed-types scenario's disk in slot 1: a 4 TB SAS hard disk of 3.5 inch, 3.0 Gb/s, with
// two informational exceptions parameters.
constexpr char kScenario[] = "mixed-types";

void CopyText(char* field, std::size_t width, const std::string& text) {
  std::memset(field, ' ', width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

std::uint32_t InterfaceTypeOf(emu::Interface interface) {
  switch (interface) {
    case emu::Interface::kSas:
      return 0;
    case emu::Interface::kSata:
    case emu::Interface::kSataAlt:
      return 1;
    case emu::Interface::kSasAlt:
      return 2;
  }
  return 3;
}

std::uint32_t LinkSpeedOf(std::uint8_t rate) { return rate >= 8 && rate <= 10 ? rate - 7u : 0u; }

// What the library must report for `disk`, every field from the emulated state.
kad::PdProps Expected(const emu::State& state, const emu::Disk& disk, bool locateOn) {
  kad::PdProps p{};
  p.compositePdId = disk.slot;
  p.resHandle = disk.handle;
  p.slotId = disk.slot;
  const emu::Array* array = emu::ArrayOfDisk(state, disk.handle);
  p.inArray = array != nullptr ? 1 : 0;
  p.vdIndex = array == nullptr ? -1 : emu::IsActiveArray(*array) ? array->order_id & 0x7F : 64;
  p.rebuilding = emu::IsRebuildTarget(state, disk.handle) ? 1 : 0;
  p.rebuildCandidate = emu::IsRebuildCandidate(state, disk) ? 1 : 0;
  p.hotSpare = disk.hot_spare ? 1 : 0;
  p.locateStatus = locateOn ? 1 : 0;
  p.peripheralType = 0;
  p.sasAddressCount = 1;
  std::memcpy(p.sasAddress[0], disk.sas_address.data(), 8);
  std::memcpy(p.sasAddress[0] + 8,
              state.controller.ports[disk.slot % state.controller.ports.size()].data(), 8);
  const std::uint64_t bytesPerGiB = 1ull << 30;
  p.sizeGB = p.actualSizeGB =
      static_cast<std::uint16_t>(disk.blocks * disk.block_size / bytesPerGiB);
  CopyText(p.vendorId, 8, disk.vendor);
  CopyText(p.productId, 16, disk.product);
  CopyText(p.productRevision, 4, disk.revision);
  char product[16];
  CopyText(product, 16, disk.product);
  std::memcpy(p.inquiryBytes20to22, product + 4, 3);
  CopyText(p.serialNumber, 8, disk.serial);
  std::memcpy(p.wwn, disk.wwn.data(), 8);
  p.maxLba = disk.blocks - 1;
  p.blockLength = disk.block_size;
  p.pdState = static_cast<std::uint32_t>(disk.state);
  p.interfaceType = InterfaceTypeOf(disk.interface);
  p.linkSpeed = LinkSpeedOf(disk.second_link_rate != 0 ? disk.second_link_rate : disk.link_rate);
  const bool hasB1 =
      std::find(disk.vpd_pages.begin(), disk.vpd_pages.end(), 0xB1) != disk.vpd_pages.end();
  p.formFactor = hasB1 ? disk.form_factor : 0;
  const bool hasIe =
      std::find(disk.log_pages.begin(), disk.log_pages.end(), 0x2F) != disk.log_pages.end();
  p.pfaCount = hasIe ? disk.ie_log_params : 0;
  p.configEntryByte6Bit5 = disk.hot_spare ? 1 : 0;
  p.mediaType = static_cast<std::uint32_t>(disk.media);
  return p;
}

// Field by field, so that a difference names its field; then every byte.
void ExpectSameProps(const kad::PdProps& actual, const kad::PdProps& expected) {
  EXPECT_EQ(actual.compositePdId, expected.compositePdId);
  EXPECT_EQ(actual.resHandle, expected.resHandle);
  EXPECT_EQ(actual.slotId, expected.slotId);
  EXPECT_EQ(actual.inArray, expected.inArray);
  EXPECT_EQ(actual.vdIndex, expected.vdIndex);
  EXPECT_EQ(actual.rebuilding, expected.rebuilding);
  EXPECT_EQ(actual.rebuildCandidate, expected.rebuildCandidate);
  EXPECT_EQ(actual.hotSpare, expected.hotSpare);
  EXPECT_EQ(actual.locateStatus, expected.locateStatus);
  EXPECT_EQ(actual.sizeGB, expected.sizeGB);
  EXPECT_EQ(actual.actualSizeGB, expected.actualSizeGB);
  EXPECT_EQ(actual.maxLba, expected.maxLba);
  EXPECT_EQ(actual.blockLength, expected.blockLength);
  EXPECT_EQ(actual.pdState, expected.pdState);
  EXPECT_EQ(actual.interfaceType, expected.interfaceType);
  EXPECT_EQ(actual.linkSpeed, expected.linkSpeed);
  EXPECT_EQ(actual.formFactor, expected.formFactor);
  EXPECT_EQ(actual.pfaCount, expected.pfaCount);
  EXPECT_EQ(actual.mediaType, expected.mediaType);
  EXPECT_EQ(actual.configEntryByte6Bit5, expected.configEntryByte6Bit5);
  EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(actual)), 0);
}

class PdPropsTest : public CreateFixture {
 protected:
  kad::StatusCode Props(std::uint32_t compositePdId, kad::PdProps* props) {
    kad::DeviceIdRequest request{};
    request.deviceId = compositePdId;
    request.deviceType = kad::kDeviceTypePhysicalDisk;
    std::memset(props, 0xCC, sizeof(*props));
    return KadInvokeMethod(kad::kApiGetPdiskProps, &request, props);
  }

  void ExpectPropsOf(std::uint8_t slot, bool locateOn = false) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    kad::PdProps props;
    ASSERT_EQ(Props(slot, &props), kad::kStatusSuccess);
    const emu::State state = State(0);
    ExpectSameProps(props, Expected(state, *emu::FindDiskInSlot(state, slot), locateOn));
  }
};

TEST_F(PdPropsTest, EveryFieldComesFromItsSource) {
  Start(kScenario, [](emu::State& s) { s.enclosure.identify = {1}; });
  ExpectPropsOf(1, true);
  // 7,814,037,168 blocks do not fit READ CAPACITY (10).
  EXPECT_TRUE(Logged("DEBUG__: max LBA exceeds read cap 10, using read cap 16"));
  EXPECT_TRUE(Logged("INFO : Looking for Physical Disk < 0 >-< 1 >"));
}

TEST_F(PdPropsTest, EveryKindOfDiskReportsItsOwnTypes) {
  Start(kScenario);
  // SAS, a solid state hot spare, the second SAS code with 4096-byte blocks, SATA and the second
  // SATA code, 1.5 Gb/s, and a read-write protected disk.
  for (const std::uint8_t slot : std::initializer_list<std::uint8_t>{0, 2, 3, 4, 5, 6, 7})
    ExpectPropsOf(slot);
}

TEST_F(PdPropsTest, DiskOfExactly1GiBReports1) {
  Start(kScenario, [](emu::State& s) { s.disks[0].blocks = 2097152; });
  kad::PdProps props;
  ASSERT_EQ(Props(0, &props), kad::kStatusSuccess);
  EXPECT_EQ(props.maxLba, 2097151u);
  EXPECT_EQ(props.sizeGB, 1);
  EXPECT_EQ(props.actualSizeGB, 1);
}

TEST_F(PdPropsTest, LastPhyElementDecidesTheLinkSpeed) {
  Start(kScenario, [](emu::State& s) {
    s.disks[0].link_rate = 9;
    s.disks[0].second_link_rate = 10;
    s.disks[1].link_rate = 10;
    s.disks[1].second_link_rate = 8;
  });
  kad::PdProps props;
  ASSERT_EQ(Props(0, &props), kad::kStatusSuccess);
  EXPECT_EQ(props.linkSpeed, 3u);
  // The first SAS address element gives the address; the second port's is not taken.
  EXPECT_EQ(std::memcmp(props.sasAddress[0], DiskInSlot(0).sas_address.data(), 8), 0);
  EXPECT_EQ(props.sasAddressCount, 1);
  ASSERT_EQ(Props(1, &props), kad::kStatusSuccess);
  EXPECT_EQ(props.linkSpeed, 1u);
}

TEST_F(PdPropsTest, PagesADiskDoesNotListLeaveTheirFieldsZero) {
  Start(kScenario, [](emu::State& s) {
    s.disks[1].vpd_pages = {0x00, 0x80, 0x83};
    s.disks[1].log_pages = {0x00};
  });
  kad::PdProps props;
  ASSERT_EQ(Props(1, &props), kad::kStatusSuccess);
  EXPECT_EQ(props.formFactor, 0u);
  EXPECT_EQ(props.pfaCount, 0);
  EXPECT_TRUE(Logged("ERROR : Page is not Supported"));
  EXPECT_EQ(props.linkSpeed, 2u);  // the rest is there
}

TEST_F(PdPropsTest, MembershipFollowsTheDeviceRecord) {
  Start("rebuild-running", [](emu::State& s) {
    s.arrays[0].order_id = 3;
    emu::Array foreign;
    foreign.id = 66;
    foreign.members = {0x00010002};
    s.arrays.push_back(foreign);
    s.disks[2].state = emu::DiskState::kActive;
  });
  for (const std::uint8_t slot : std::initializer_list<std::uint8_t>{0, 2, 3}) ExpectPropsOf(slot);
  kad::PdProps props;
  ASSERT_EQ(Props(3, &props), kad::kStatusSuccess);
  EXPECT_EQ(props.vdIndex, 3);
  EXPECT_EQ(props.rebuilding, 1u);
  ASSERT_EQ(Props(2, &props), kad::kStatusSuccess);
  EXPECT_EQ(props.vdIndex, 64);
  EXPECT_EQ(props.rebuilding, 0u);
}

TEST_F(PdPropsTest, DiskThatNoSlotHoldsGetsNothing) {
  Start(kScenario);
  kad::PdProps props;
  EXPECT_EQ(Props(9, &props), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : Failed to get Pd resource Handle"));
  const kad::PdProps zero{};
  EXPECT_EQ(std::memcmp(&props, &zero, sizeof(props)), 0);
  kad::DeviceIdRequest request{};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetPdiskProps, &request, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetPdiskProps, nullptr, &props), kad::kStatusInvalidInput);
}

TEST_F(PdPropsTest, HelperThatCannotReadItsSourceLeavesItsFieldsZero) {
  Start(kScenario);
  AddFault(0, kadlib_test::StatusFault(emu::FaultRequest::kPd, 0x4D, 0x04448300, 0));
  emu::FaultRule redundancy =
      kadlib_test::StatusFault(emu::FaultRequest::kIoa, 0xD2, 0x04448300, 0);
  redundancy.service_action = 0x13;
  AddFault(0, redundancy);
  kad::PdProps props;
  ASSERT_EQ(Props(1, &props), kad::kStatusSuccess);
  EXPECT_EQ(props.pfaCount, 0);
  EXPECT_EQ(props.linkSpeed, 0u);
  EXPECT_EQ(props.sasAddressCount, 0);
  EXPECT_TRUE(Logged("--- ioctl call failed in KadSendLogSense"));
  EXPECT_TRUE(Logged("ERROR : Failed to get Supported Pages List"));
  EXPECT_TRUE(Logged("--- Query Redundancy Info  returned 71598848"));
  EXPECT_EQ(props.formFactor, 2u);  // the helpers after them still ran
  EXPECT_EQ(props.mediaType, 1u);
}

TEST_F(PdPropsTest, FailedConfigurationReadStillQueriesTheLocateState) {
  Start(kScenario, [](emu::State& s) { s.enclosure.identify = {1}; });
  AddFault(0, kadlib_test::StatusFault(emu::FaultRequest::kIoa, 0xF0, 0x04448300));
  kad::PdProps props;
  EXPECT_EQ(Props(1, &props), 0x04448300u);
  EXPECT_TRUE(Logged("ztv_ioctl call failed in Get pd properties"));
  kad::PdProps onlyLocate{};
  onlyLocate.locateStatus = 1;
  EXPECT_EQ(std::memcmp(&props, &onlyLocate, sizeof(props)), 0);
}

TEST_F(PdPropsTest, HelpersRefuseTheControllersOwnHandle) {
  Start(kScenario);
  kad::ControllerAccess access;
  ASSERT_EQ(access.Begin(0, kad::kShareNone), kad::kStatusSuccess);
  kad::PdProps props{};
  EXPECT_EQ(kad::KadPdStdInquiry(0, 0xFFFFFFFF, &props), kad::kStatusUnknownError);
  EXPECT_EQ(kad::KadGetFormFactor(0, 0xFFFFFFFF, &props), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("--- failed to open device."));
  EXPECT_EQ(Requests(CounterKind::kPd, 0x12), 0u);
  const kad::PdProps zero{};
  EXPECT_EQ(std::memcmp(&props, &zero, sizeof(props)), 0);
}

class AllPdPropsTest : public PdPropsTest {
 protected:
  kad::StatusCode AllProps(kad::AllPdProps* all) {
    kad::CtlrIdRequest request{};
    std::memset(all, 0xCC, sizeof(*all));
    return KadInvokeMethod(kad::kApiGetAllPdiskProps, &request, all);
  }
};

TEST_F(AllPdPropsTest, EachEntryIsTheDisksOwnProperties) {
  Start(kScenario, [](emu::State& s) { s.enclosure.identify = {4}; });
  kad::AllPdProps all;
  ASSERT_EQ(AllProps(&all), kad::kStatusSuccess);
  ASSERT_EQ(all.pdCount, 8);
  for (std::uint8_t i = 0; i < 8; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    kad::PdProps one;
    ASSERT_EQ(Props(i, &one), kad::kStatusSuccess);
    EXPECT_EQ(std::memcmp(&all.pd[i], &one, sizeof(one)), 0);
  }
  EXPECT_EQ(all.pd[4].locateStatus, 1u);
}

TEST_F(AllPdPropsTest, EightDisksAtTheMost) {
  Start(kScenario, [](emu::State& s) {
    emu::Disk ninth = s.disks[0];
    ninth.slot = 9;
    ninth.handle = 0;
    ninth.serial = "HK9A09QX";
    ninth.sas_address[7] = 0x99;
    ninth.wwn.clear();
    s.disks.push_back(ninth);
  });
  kad::AllPdProps all;
  ASSERT_EQ(AllProps(&all), kad::kStatusSuccess);
  EXPECT_EQ(all.pdCount, 8);
  for (std::uint8_t i = 0; i < 8; ++i) EXPECT_EQ(all.pd[i].slotId, i);
  EXPECT_TRUE(Logged("Supported limit reached for PDs"));
}

TEST_F(AllPdPropsTest, DiskWithoutASlotIsLeftOut) {
  Start(kScenario);
  // The first slot query is the one for the disk of the first device record.
  emu::FaultRule slotInfo = kadlib_test::StatusFault(emu::FaultRequest::kIoa, 0xD2, 0x04448300);
  slotInfo.service_action = 0x19;
  AddFault(0, slotInfo);
  kad::AllPdProps all;
  ASSERT_EQ(AllProps(&all), kad::kStatusSuccess);
  EXPECT_EQ(all.pdCount, 7);
  EXPECT_EQ(all.pd[0].slotId, 1);
  EXPECT_TRUE(Logged("DEBUG: Failed to get SlotId for Pdisk <10000>"));
  EXPECT_EQ(all.pd[7].compositePdId, 0u);  // the unused entry stays clear
}

}  // namespace
}  // namespace kadlib_create_test
