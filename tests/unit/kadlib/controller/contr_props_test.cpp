// The controller's properties (index 6) and the walk of mode page 0x25's terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "emulator/ioasc.h"
#include "kadlib/controller/mode_page25.h"
#include "wire/ioa_packet.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using ContrPropsTest = EmulatedLibrary;

// Fills the record with 0xAB before the call, so a byte the library leaves unwritten shows up as
// 0xAB instead of passing for a zero. The tests that expect zero fields depend on this fill.
kad::StatusCode GetProps(kad::ContrProps* props, std::uint8_t ctlrId = 0) {
  kad::CtlrIdRequest request{ctlrId};
  std::memset(props, 0xAB, sizeof(*props));
  return KadInvokeMethod(kad::kApiGetContrProps, &request, props);
}

// Copies at most N bytes and adds no terminator, so longer text is cut and a text of exactly N
// characters fills the field to its end. Bytes after a shorter text keep their old value, which is
// why the record must be zeroed first.
template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

// The record the default controller of boot-and-partitions gives, with a hot spare in slot 6
// and its clock set.
kad::ContrProps ExpectedProps() {
  // Value-initialised, so whatever is not assigned below is expected to come back as zero.
  kad::ContrProps p{};
  Put(p.serialNumber, "ZQ7A0042");
  p.pdCount = 7;
  p.spareCount = 1;
  p.vdCount = 3;
  p.enclosureCount = 1;
  Put(p.revisionHigh, "02");
  Put(p.revisionLow, "11");
  p.cacheMemoryMB = 512;
  p.vpdC4Word8 = 128;
  Put(p.partNumber, "ZT-73050-A02");
  Put(p.firmwareVersion, "2.11");
  // The BIOS version is expected as raw numbers, while the UEFI version below is expected as the
  // characters '2' and '1'.
  const std::uint8_t bios[4] = {3, 4, 12, 0};
  std::memcpy(p.biosVersion, bios, 4);
  const std::uint8_t uefi[4] = {'2', '1', 0, 0};
  std::memcpy(p.uefiVersion, uefi, 4);
  Put(p.manufacturePlant, "GD03");
  p.raidLevelMask = 0x0006;
  p.stripeSizeMask = 0x01F0;
  p.capabilityWord = 8;
  p.portCount = 8;
  p.adapterIdLow = 3;
  // The eight addresses differ only in their last byte, which equals the port index. Only the
  // first 8 bytes of an entry are set; the rest of it is expected to be zero.
  for (std::uint8_t i = 0; i < 8; ++i) {
    const std::uint8_t address[8] = {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, i};
    std::memcpy(p.portAddress[i], address, 8);
  }
  Put(p.inquiryBytes20to22, "ORA");
  Put(p.vendorId, "ZENTROVY");
  Put(p.productId, "VELMORA Q7730   ");
  p.rebuildMode = 1;
  p.spinUpDelay = 6;
  p.spinUpDriveCount = 2;
  // Zero is a real answer here, the volume with id 0. A controller without a boot volume reports
  // 255.
  p.bootVdId = 0;
  p.pciDeviceId = 0x0730;
  p.pciVendorId = 0x1F3C;
  p.pciSubVendorId = 0x1F3C;
  p.pciSubDeviceId = 0x0A10;
  p.optionRom = 1;
  p.cacheMode = 1;
  p.optionRomUserInput = 0;
  // The time stamp 0x0123456789AB set by AddHotSpareAndClock, as six bytes with the highest first.
  const std::uint8_t time[6] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
  std::memcpy(p.controllerTime, time, 6);
  // The same id as adapterIdLow. Both depend on one driver query, and FailingStepsOnlyLog expects
  // both to be zero when it fails.
  p.adapterId = 3;
  Put(p.devicePath, "\\\\.\\Scsi0:");
  return p;
}

// Edits the scenario so that the spare count and the clock have something to report. ExpectedProps
// holds the matching values, so the two must be changed together.
void AddHotSpareAndClock(emu::State& s) {
  AddHotSpare(s, 6);
  s.controller.timestamp_ms = 0x0123456789AB;
  s.controller.timestamp_clock = s.clock;
}

TEST_F(ContrPropsTest, EveryFieldFromTheController) {
  Open("boot-and-partitions", AddHotSpareAndClock);
  kad::ContrProps props;
  ASSERT_EQ(GetProps(&props), kad::kStatusSuccess);
  const kad::ContrProps expected = ExpectedProps();
  // FirstDifference gives -1 when the records are equal. Together with the 0xAB fill in GetProps
  // this also catches bytes that the library never wrote.
  EXPECT_EQ(FirstDifference(props, expected), -1)
      << "every field as expected and every other byte zero";
  // These fields were already compared above; checking them again makes a mismatch show the
  // field's value and not just a position.
  EXPECT_EQ(std::string(props.devicePath), "\\\\.\\Scsi0:");
  EXPECT_EQ(props.bootVdId, 0);
  EXPECT_EQ(props.pdCount, 7);
  EXPECT_EQ(props.spareCount, 1);
  EXPECT_EQ(props.vdCount, 3);
  EXPECT_TRUE(Logged("DEBUG : Supported Page Count: 5"));
  EXPECT_TRUE(Logged("DEBUG: c4"));
  EXPECT_TRUE(Logged(" Controller Time Stamp received Successfully"));
}

TEST_F(ContrPropsTest, SettingsFromModePage25) {
  Open("default", [](emu::State& s) {
    // The page stores the rebuild mode the other way round from the record: 1 on the page is
    // reported as 0, manual.
    s.controller.settings.rebuild_mode = 1;
    // Bit 0x80 turns the option ROM off and bit 0x40 turns user input on, so 0xC0 must read back
    // as optionRom 0 and optionRomUserInput 1.
    s.controller.settings.rom_flags = 0xC0;
    s.controller.settings.spinup_count = 4;
    s.controller.settings.spinup_delay = 9;
    s.controller.settings.boot_volume.assign(16, 0x77);  // names no volume
    s.controller.cache_enabled = false;
  });
  kad::ContrProps p;
  ASSERT_EQ(GetProps(&p), kad::kStatusSuccess);
  EXPECT_EQ(p.rebuildMode, 0u) << "manual";
  EXPECT_EQ(p.optionRom, 0u);
  EXPECT_EQ(p.optionRomUserInput, 1u);
  EXPECT_EQ(p.spinUpDriveCount, 4);
  EXPECT_EQ(p.spinUpDelay, 9);
  EXPECT_EQ(p.bootVdId, 255);
  EXPECT_EQ(p.cacheMode, 0u);
  EXPECT_EQ(p.vdCount, 0);
  EXPECT_EQ(p.pdCount, 6);
}

TEST_F(ContrPropsTest, AllZeroBootVolumeIsNoneEvenBesideAVolumeWithoutAnIdentifier) {
  Open("boot-and-partitions", [](emu::State& s) {
    // With both identifiers all zero, a plain comparison would match array 0 and report volume 0.
    // An all-zero boot volume has to be taken as none before any volume is compared.
    s.arrays[0].volume_id.assign(16, 0);
    s.controller.settings.boot_volume.assign(16, 0);
  });
  kad::ContrProps p;
  ASSERT_EQ(GetProps(&p), kad::kStatusSuccess);
  EXPECT_EQ(p.bootVdId, 255);
}

TEST_F(ContrPropsTest, PagesTheControllerDoesNotListAreNotAskedFor) {
  Open("default", [](emu::State& s) { s.controller.vpd_pages = {0x00, 0x03, 0x88, 0xD0}; });
  // Would refuse an inquiry for page 0xC4 if one were sent.
  emu::FaultRule c4 = CommandFault(emu::FaultRequest::kScsi, 0x12, -1, emu::kInvalidRequest);
  // Narrows the rule to inquiries for page 0xC4, so the other inquiries still succeed.
  c4.page = 0xC4;
  AddFault(0, c4);
  kad::ContrProps p;
  ASSERT_EQ(GetProps(&p), kad::kStatusSuccess);
  EXPECT_EQ(p.cacheMemoryMB, 0u);
  EXPECT_EQ(p.vpdC4Word8, 0u);
  // The rule counts the requests it matches. Zero shows that the page was skipped because the list
  // lacks it, not that it was asked for and refused.
  EXPECT_EQ(State(0).faults[0].seen, 0u);
  EXPECT_EQ(std::string(p.firmwareVersion, 4), "2.11");
  EXPECT_TRUE(Logged("ERROR : Page is not Supported"));
}

TEST_F(ContrPropsTest, PortCountFromThePageLength) {
  // Pairs of ports on the controller and ports reported. Eleven ports come back as 8, because the
  // record has room for eight addresses.
  const std::pair<std::size_t, std::uint8_t> cases[] = {{2, 2}, {0, 0}, {8, 8}, {11, 8}};
  for (const auto& [ports, count] : cases) {
    // A structured binding cannot be captured directly by a lambda in C++17, so its value is
    // copied into a capture of the same name.
    Open("default", [ports = ports](emu::State& s) {
      s.controller.ports.clear();
      for (std::size_t i = 0; i < ports; ++i) {
        s.controller.ports.push_back({0x50, 1, 2, 3, 4, 5, 6, static_cast<std::uint8_t>(i)});
      }
    });
    kad::ContrProps p;
    ASSERT_EQ(GetProps(&p), kad::kStatusSuccess);
    EXPECT_EQ(p.portCount, count) << ports << " ports";
    // Goes through all eight entries and compares 16 bytes of each. With 2 ports, entries 0 and 1
    // hold an address followed by zeros, and entries 2 to 7 must be cleared.
    for (std::size_t i = 0; i < 8; ++i) {
      const std::uint8_t expected[16] = {0x50, 1, 2, 3, 4, 5, 6, static_cast<std::uint8_t>(i)};
      const std::uint8_t zero[16] = {};
      EXPECT_EQ(std::memcmp(p.portAddress[i], i < count ? expected : zero, 16), 0)
          << ports << " ports, address " << i;
    }
    KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
  }
}

TEST_F(ContrPropsTest, CountsLeaveOutDisksWithoutASlotAndInactiveArrays) {
  Open("inactive-array");
  kad::ContrProps p;
  ASSERT_EQ(GetProps(&p), kad::kStatusSuccess);
  EXPECT_EQ(p.pdCount, 4);
  EXPECT_EQ(p.vdCount, 0) << "array 64 has no volume";
  EXPECT_EQ(p.bootVdId, 255);

  // Changes the controller while the library stays open. The second call must see the change, so
  // the counts are read afresh and not kept from the first call.
  Modify(0, [](emu::State& s) { s.enclosure.present = false; });
  ASSERT_EQ(GetProps(&p), kad::kStatusSuccess);
  EXPECT_EQ(p.enclosureCount, 0);
  EXPECT_EQ(p.pdCount, 0) << "no disk maps to a CompositePdId without the enclosure";
}

// A step that fails only logs and leaves its own fields zero.
struct FailingStep {
  const char* name;
  emu::FaultRule fault;
  // The log prints a status in decimal: 86245376 is 0x05240000.
  const char* logged;
  // Besides the zero fields, several of these checks look at a field from another step, to show
  // that the call went on after the failure.
  std::function<bool(const kad::ContrProps&)> fieldsZero;
};

// Takes the rule by value and returns the changed copy, so a page can be set inside the table's
// initialisers.
emu::FaultRule OnPage(emu::FaultRule rule, int page) {
  rule.page = page;
  return rule;
}

TEST_F(ContrPropsTest, FailingStepsOnlyLog) {
  using emu::FaultRequest;
  // The rule answers the BIOS image read with a recovered status and data. The library is expected
  // to count that as a failure too and leave biosVersion zero.
  emu::FaultRule recovered = OnPage(CommandFault(FaultRequest::kScsi, 0x3C, -1, 0x01180000), 0x0E);
  recovered.kind = emu::FaultKind::kStatusWithData;
  const FailingStep steps[] = {
      {"standard inquiry",
       OnPage(CommandFault(FaultRequest::kScsi, 0x12, -1, emu::kInvalidRequest), 0),
       "Inquiry failure returned 86245376",
       [](const kad::ContrProps& p) { return p.serialNumber[0] == 0 && p.vendorId[0] == 0; }},
      {"BIOS image read, recovered status", recovered, "read Buffer in Get BIOS version failed",
       [](const kad::ContrProps& p) { return p.biosVersion[0] == 0 && p.uefiVersion[0] == '2'; }},
      {"UEFI image read",
       OnPage(CommandFault(FaultRequest::kScsi, 0x3C, -1, emu::kInvalidRequest), 0x01),
       "read Buffer in Get UEFI version failed",
       [](const kad::ContrProps& p) { return p.uefiVersion[0] == 0 && p.biosVersion[0] == 3; }},
      {"cache mode", CommandFault(FaultRequest::kIoa, 0xD2, 0x15, emu::kInvalidRequest),
       "ERROR : Failed to query Controller cache Param.",
       [](const kad::ContrProps& p) { return p.cacheMode == 0; }},
      {"config table", CommandFault(FaultRequest::kIoa, 0xC5, -1, emu::kInvalidRequest),
       "ERROR : Failed to query Config Table in get Controller properties",
       [](const kad::ContrProps& p) { return p.enclosureCount == 0 && p.pdCount == 0; }},
      {"mode sense", CommandFault(FaultRequest::kScsi, 0x1A, -1, emu::kInvalidRequest),
       "--- Mode Sense failed",
       [](const kad::ContrProps& p) {
         return p.rebuildMode == 0 && p.spinUpDelay == 0 && p.optionRom == 0;
       }},
      {"adapter id", DriverFault(wire::kQueryAdapterId, 31),
       "ZTV_WIN_DRIVER_IOCTL: Error in DeviceIoControl : 31",
       [](const kad::ContrProps& p) {
         return p.adapterId == 0 && p.adapterIdLow == 0 && p.pciVendorId != 0;
       }},
      {"time stamp", CommandFault(FaultRequest::kScsi, 0xA3, 0x0F, emu::kInvalidRequest),
       " Controller Time Stamp query Failed",
       [](const kad::ContrProps& p) {
         return p.controllerTime[5] == 0 && p.devicePath[0] == '\\';
       }},
  };
  for (const FailingStep& step : steps) {
    SCOPED_TRACE(step.name);
    // A non-zero stamp is needed for the time stamp case, where a zero last byte must mean that
    // the step failed.
    Open("default", [](emu::State& s) { s.controller.timestamp_ms = 0xFF; });
    AddFault(0, step.fault);
    kad::ContrProps p;
    EXPECT_EQ(GetProps(&p), kad::kStatusSuccess);
    EXPECT_TRUE(step.fieldsZero(p));
    EXPECT_TRUE(Logged(step.logged));
    // The part number is lost only when the standard inquiry (opcode 0x12, page 0) fails; then all
    // 12 characters are zero. In the other cases it must survive the fault.
    EXPECT_EQ(std::string(p.partNumber, 12), step.fault.page == 0 && step.fault.opcode == 0x12
                                                 ? std::string(12, '\0')
                                                 : "ZT-73050-A02");
    KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
  }
}

// Unlike the steps above, a refused 0xF0 request stops the call and its status is returned. Fields
// filled earlier are kept, and the later ones read zero rather than 0xAB.
TEST_F(ContrPropsTest, FailedArrayConfigurationEndsTheCall) {
  Open("default");
  AddFault(0, CommandFault(emu::FaultRequest::kIoa, 0xF0, -1, emu::kInvalidRequest));
  kad::ContrProps p;
  EXPECT_EQ(GetProps(&p), emu::kInvalidRequest);
  EXPECT_TRUE(Logged("eRetVal Non zero "));
  EXPECT_EQ(std::string(p.serialNumber, 8), "ZQ7A0042") << "what came before stays";
  EXPECT_EQ(p.rebuildMode, 0u) << "nothing after it";
  EXPECT_EQ(p.adapterId, 0u);
  EXPECT_EQ(p.devicePath[0], '\0');
  // No mode sense was sent, so the zero rebuild mode comes from stopping early and not from a
  // failed read.
  EXPECT_EQ(Count(0, ScsiKey(0x1A)), 0u);
}

TEST_F(ContrPropsTest, Refusals) {
  Open("default");
  kad::ContrProps p;
  EXPECT_EQ(GetProps(&p, 1), kad::kStatusInvalidInput);
  kad::CtlrIdRequest request{0};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrProps, &request, nullptr), kad::kStatusInvalidInput);
  // Both refusals happen before anything is sent to the controller.
  EXPECT_EQ(Requests(), 0u);
}

// Mode data whose page 0x25 starts at byte 4 and holds `terms` (each: id, length, bytes).
std::vector<std::uint8_t> ModeData(std::uint8_t pageLength, std::vector<std::uint8_t> terms) {
  // Four header bytes, then the page code, the page length and two more bytes, so the first term
  // starts at offset 8. The resize pads short data with zeros and cuts longer data at 255 bytes.
  std::vector<std::uint8_t> d = {0, 0, 0, 0, 0x25, pageLength, 0, 0};
  d.insert(d.end(), terms.begin(), terms.end());
  d.resize(255, 0);
  return d;
}

// The length byte counts only what follows the two leading bytes, so Term(3, 22) takes 24 bytes.
std::vector<std::uint8_t> Term(std::uint8_t id, std::uint8_t length) {
  std::vector<std::uint8_t> t(2 + length, 0);
  t[0] = id;
  t[1] = length;
  return t;
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ModePage25Test, TermWalk) {
  struct Case {
    const char* name;
    // Counts the bytes after the page's first two. With 30 the page ends at 4 + 2 + 30 = 36,
    // exactly where term 3 ends in the first case: it starts at 12 and takes 24 bytes.
    std::uint8_t pageLength;
    std::vector<std::uint8_t> terms;
    kad::StatusCode status;
    // Measured from the start of the whole buffer, with -1 for a null pointer. In the second case
    // term 3 takes bytes 8 to 31 and term 7 takes 32 to 37, so term 1 is at 38.
    std::ptrdiff_t spinUp;  // offsets of the terms found
    std::ptrdiff_t raid;
  };
  const Case cases[] = {
      {"both terms", 30, Join({Term(1, 2), Term(3, 22)}), kad::kStatusSuccess, 8, 12},
      {"term 3 first, another term between", 40, Join({Term(3, 22), Term(7, 4), Term(1, 2)}),
       kad::kStatusSuccess, 38, 8},
      {"term 3 missing", 30, Join({Term(1, 2), Term(5, 22)}), kad::kStatusRequestFailed, -1, -1},
      {"page length ends before term 3", 6, Join({Term(1, 2), Term(3, 22)}),
       kad::kStatusRequestFailed, -1, -1},
      {"page length ends inside term 3", 20, Join({Term(1, 2), Term(3, 22)}),
       kad::kStatusRequestFailed, -1, -1},
      {"term 3 too short for the boot volume", 30, Join({Term(1, 2), Term(3, 21), Term(9, 0)}),
       kad::kStatusRequestFailed, -1, -1},
      {"a term running past the buffer", 255, Join({Term(1, 2), Term(4, 255)}),
       kad::kStatusRequestFailed, -1, -1},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> d = ModeData(c.pageLength, c.terms);
    // A failed walk must leave both pointers null, even when term 1 was there to be found. On
    // success they point into d, so d has to outlive them.
    kad::Page25Terms terms;
    EXPECT_EQ(kad::FindPage25Terms(d, 4, &terms), c.status) << c.name;
    EXPECT_EQ(terms.spinUp == nullptr ? -1 : terms.spinUp - d.data(), c.spinUp) << c.name;
    EXPECT_EQ(terms.raidParameters == nullptr ? -1 : terms.raidParameters - d.data(), c.raid)
        << c.name;
  }
}

}  // namespace
}  // namespace kadlib_controller_test
