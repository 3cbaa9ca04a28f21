// The controller's identity and settings: the bytes at the offsets the library reads in each
// answer, and the settings commands that change them.
#include <gtest/gtest.h>

#include "emulator/clock.h"
#include "emulator/ioasc.h"
#include "tests/support/emulator/packets.h"

namespace emu::test {
namespace {

// The check covers delivery alone: a request the controller refuses still travels without a
// transport error, and the verdict sits in the packet's IOASC, which the caller has to test.
// EXPECT lets the helper return the packet even when delivery fails.
Bytes Ask(State& state, std::uint8_t type, const Cdb& cdb, std::size_t length,
          std::uint32_t handle = wire::kControllerHandle) {
  Bytes packet = IoaPacket(type, handle, cdb, length);
  EXPECT_EQ(Send(state, packet).error, platform::kErrorNone);
  return packet;
}

// Page 0xFF stands for the standard inquiry: it clears the EVPD bit and sends page code 0, so a
// real page 0xFF cannot be asked for here. The length goes into CDB bytes 3 and 4 high byte first,
// so 292 (0x0124) becomes 0x01, 0x24.
Bytes Inquiry(State& state, std::uint8_t page, std::uint16_t length) {
  const bool vpd = page != 0xFF;
  return Ask(state, wire::kRequestScsi,
             MakeCdb({0x12, static_cast<std::uint8_t>(vpd ? 1 : 0),
                      static_cast<std::uint8_t>(vpd ? page : 0),
                      static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)}),
             length);
}

TEST(ControllerTest, StandardInquiryCarriesEveryIdentityField) {
  State state = ScenarioState("default");
  const Bytes packet = Inquiry(state, 0xFF, 100);
  ASSERT_EQ(IoascOf(packet), kGood);
  const auto d = DataOf(packet);
  EXPECT_EQ(d[0] & 0x1F, 0x0C) << "a storage array controller, never an enclosure";
  EXPECT_EQ(TextAt(d, 8, 8), "ZENTROVY");
  EXPECT_EQ(TextAt(d, 16, 16), "VELMORA Q7730   ");
  // Offset 20 lies four characters into the product field at 16, so this reads the tail of VELMORA
  // on its own.
  EXPECT_EQ(TextAt(d, 20, 3), "ORA");
  EXPECT_EQ(TextAt(d, 32, 4), "0211");
  EXPECT_EQ(TextAt(d, 36, 8), "ZQ7A0042");
  EXPECT_EQ(TextAt(d, 44, 12), "ZT-73050-A02");
  EXPECT_EQ(TextAt(d, 96, 4), "GD03");
}

TEST(ControllerTest, VitalProductDataPages) {
  State state = ScenarioState("default");
  const Bytes pages = Inquiry(state, 0x00, 255);
  const auto list = DataOf(pages);
  ASSERT_EQ(list[3], 5);
  EXPECT_EQ(Bytes(list.begin() + 4, list.begin() + 9), (Bytes{0x00, 0x03, 0x88, 0xC4, 0xD0}));

  EXPECT_EQ(TextAt(AnswerOf(Inquiry(state, 0x03, 24)), 12, 4), "2.11");

  const Bytes ports = Inquiry(state, 0x88, 292);
  const auto p = DataOf(ports);
  // The page length leaves out the 4-byte header: 292 bytes less 4 is 288, or 8 port entries of 36
  // bytes.
  EXPECT_EQ(wire::GetBe16(p, 2) / 36, 8);
  for (std::ptrdiff_t i = 0; i < 8; ++i) {
    EXPECT_EQ(Bytes(p.begin() + 16 + 36 * i, p.begin() + 24 + 36 * i),
              (Bytes{0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, static_cast<std::uint8_t>(i)}))
        << "port " << i;
  }

  const auto c4 = AnswerOf(Inquiry(state, 0xC4, 28));
  EXPECT_EQ(wire::GetBe32(c4, 8), 128u);
  EXPECT_EQ(wire::GetBe32(c4, 12), 512u);

  EXPECT_EQ(wire::GetBe16(AnswerOf(Inquiry(state, 0xD0, 24)), 6), 2);
  State old = ScenarioState("incompatible");
  EXPECT_EQ(wire::GetBe16(AnswerOf(Inquiry(old, 0xD0, 24)), 6), 1);
}

TEST(ControllerTest, PagesOutsideTheSupportedListAreRefused) {
  State state = ScenarioState("default");
  // Page 0xC4 is answered in the default scenario, so its refusal here shows that the list in the
  // state decides. The count byte of page 0x00 follows the same list.
  state.controller.vpd_pages = {0x00, 0x03, 0xD0};
  EXPECT_EQ(IoascOf(Inquiry(state, 0xC4, 28)), kInvalidRequest);
  EXPECT_EQ(IoascOf(Inquiry(state, 0xB1, 64)), kInvalidRequest);
  EXPECT_EQ(AnswerOf(Inquiry(state, 0x00, 255))[3], 3);
  // A page code without the EVPD bit is not a standard inquiry.
  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestScsi, MakeCdb({0x12, 0, 0x80, 0, 100}), 100)),
            kInvalidRequest);
}

// CDB byte 2 picks the buffer, bytes 3 to 5 give the offset and bytes 6 to 8 the length, both high
// byte first. 0x00, 0x20, 0x00 is therefore 8192, matching the data length passed to Ask.
TEST(ControllerTest, ReadBufferHoldsTheBiosAndUefiVersions) {
  State state = ScenarioState("default");
  const Bytes bios =
      Ask(state, wire::kRequestScsi, MakeCdb({0x3C, 0x02, 0x0E, 0, 0, 0, 0x00, 0x20, 0x00}), 8192);
  ASSERT_EQ(IoascOf(bios), kGood);
  EXPECT_EQ(DataOf(bios)[1816], 3);
  EXPECT_EQ(DataOf(bios)[1817], 4);
  EXPECT_EQ(DataOf(bios)[1818], 12);
  const Bytes uefi = Ask(state, wire::kRequestScsi,
                         MakeCdb({0x3C, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00, 0x20, 0x00}), 8192);
  ASSERT_EQ(IoascOf(uefi), kGood);
  EXPECT_EQ(TextAt(DataOf(uefi), 46, 2), "21");

  state.controller.uefi_version.clear();
  const Bytes none = Ask(state, wire::kRequestScsi,
                         MakeCdb({0x3C, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00, 0x20, 0x00}), 8192);
  EXPECT_EQ(DataOf(none)[46], 0) << "no UEFI driver: the version reads as not available";

  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestScsi, MakeCdb({0x3C, 0x02, 0x07, 0, 0, 0, 0, 0x20, 0}),
                        8192)),
            kInvalidRequest)
      << "unknown buffer";
  // The same offset, 0x010000, is accepted for buffer 0x01 above, so the limit belongs to the
  // buffer and not to the command.
  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestScsi,
                        MakeCdb({0x3C, 0x02, 0x0E, 0x01, 0, 0, 0, 0x20, 0}), 8192)),
            kInvalidRequest)
      << "past the end of the BIOS buffer";
}

// The terms of mode page 0x25 in a MODE SENSE (6) answer, by term id.
struct Terms {
  std::uint8_t spinup_count, spinup_delay, rebuild, rom_flags;
  Bytes boot;
};

// page_at is where the page starts after the mode header: 4 for MODE SENSE (6), 8 for MODE SENSE
// (10). The page length leaves out the page's first two bytes, hence the 2 added for the end. A
// term that is absent leaves its fields at zero and boot empty, which differs from a boot volume
// of 16 zero bytes.
Terms ReadTerms(std::span<const std::uint8_t> d, std::size_t page_at) {
  Terms t{};
  const std::size_t end = page_at + 2 + d[page_at + 1];
  // Terms follow each other as id, length and body, and the length leaves out its own two bytes.
  // With the page at 4 the walk starts at 8, and a first term of length 2 moves it on to 12, where
  // the MODE SELECT tests place term 3.
  for (std::size_t at = page_at + 4; at + 2 <= end; at += std::size_t{2} + d[at + 1]) {
    if (d[at] == 1) {
      t.spinup_count = d[at + 2];
      t.spinup_delay = d[at + 3];
    } else if (d[at] == 3) {
      t.rebuild = d[at + 2];
      t.rom_flags = d[at + 7];
      t.boot.assign(d.begin() + static_cast<std::ptrdiff_t>(at + 8),
                    d.begin() + static_cast<std::ptrdiff_t>(at + 24));
    }
  }
  return t;
}

TEST(ControllerTest, ModeSenseOfPage25CurrentAndDefaults) {
  State state = ScenarioState("boot-and-partitions");
  // The default and current counts must differ, or an answer built from the wrong set would go
  // unnoticed: current reads 2, default 4.
  state.controller.defaults.spinup_count = 4;
  const Bytes six = Ask(state, wire::kRequestScsi, MakeCdb({0x1A, 0, 0x25, 0, 255}), 255);
  ASSERT_EQ(IoascOf(six), kGood);
  const auto d = DataOf(six);
  // The length byte does not count itself, so one is added; the other side is the 4-byte mode
  // header, the 2-byte page header and the page length.
  EXPECT_EQ(d[0] + 1u, 4u + 2 + d[5]) << "mode data length";
  EXPECT_EQ(d[4] & 0x3F, 0x25);
  const Terms current = ReadTerms(d, 4);
  EXPECT_EQ(current.spinup_count, 2);
  EXPECT_EQ(current.spinup_delay, 6);
  EXPECT_EQ(current.boot, state.arrays[0].volume_id);

  // The top two bits of CDB byte 2 choose the set of values: 0xA5 is 0x80 for the defaults plus
  // page 0x25, and 0xBF below is 0x80 plus 0x3F, the code for all pages.
  const Bytes ten =
      Ask(state, wire::kRequestScsi, MakeCdb({0x5A, 0, 0xA5, 0, 0, 0, 0, 0x08, 0x00}), 2048);
  ASSERT_EQ(IoascOf(ten), kGood);
  const auto t = DataOf(ten);
  EXPECT_EQ(wire::GetLe16(t, 0), 8u + 2 + t[9] - 2) << "mode data length, little-endian";
  EXPECT_EQ(wire::GetLe16(t, 6), 0) << "no block descriptors";
  EXPECT_EQ(t[8] & 0x3F, 0x25);
  const Terms defaults = ReadTerms(t, 8);
  EXPECT_EQ(defaults.spinup_count, 4);
  EXPECT_EQ(defaults.boot, Bytes(16, 0));

  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestScsi, MakeCdb({0x5A, 0, 0xBF, 0, 0, 0, 0, 0x08, 0x00}),
                        2048)),
            kGood)
      << "all pages";
  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestScsi, MakeCdb({0x1A, 0, 0x08, 0, 255}), 255)),
            kInvalidRequest);
}

TEST(ControllerTest, ModeSelectChangesTheTermsTheHostSendsBack) {
  State state = ScenarioState("boot-and-partitions");
  Bytes sensed = Ask(state, wire::kRequestScsi, MakeCdb({0x1A, 0, 0x25, 0, 255}), 255);
  const auto d = DataOf(sensed);
  // The sensed answer goes back as the parameter list, cut to the length it reports plus the
  // length byte itself. The indexes below add the 4-byte mode header, the term's offset in the
  // page (4 for term 1, 8 for term 3) and the offset inside the term.
  const std::uint8_t length = static_cast<std::uint8_t>(d[0] + 1);
  Bytes list(d.begin(), d.begin() + length);
  list[4 + 4 + 2] = 3;     // term 1: spin-up count
  list[4 + 8 + 7] = 0xC0;  // term 3: option ROM disabled, user input enabled
  std::fill(list.begin() + 4 + 8 + 8, list.begin() + 4 + 8 + 24, 0);  // no boot volume
  Bytes select = IoaPacket(wire::kRequestScsi, wire::kControllerHandle,
                           MakeCdb({0x15, 0x11, 0, 0, length}), length, true);
  std::copy(list.begin(), list.end(), MutableDataOf(select).begin());
  const Outcome outcome = Send(state, select);
  ASSERT_EQ(IoascOf(select), kGood);
  EXPECT_TRUE(outcome.changed);
  EXPECT_EQ(state.controller.settings.spinup_count, 3);
  EXPECT_EQ(state.controller.settings.rom_flags, 0xC0);
  EXPECT_EQ(state.controller.settings.boot_volume, Bytes(16, 0));

  // The factory defaults go back through MODE SELECT (10), header length little-endian.
  Bytes defaults =
      Ask(state, wire::kRequestScsi, MakeCdb({0x5A, 0, 0xA5, 0, 0, 0, 0, 0x08, 0x00}), 2048);
  const auto t = DataOf(defaults);
  // The list is the 8-byte header, the 2-byte page header and the page length in t[9]. It has to
  // stay below 256, because the CDB carries it in byte 8 with byte 7 left at 0.
  const std::uint16_t ten_length = static_cast<std::uint16_t>(t[9] + 10);
  Bytes select10 =
      IoaPacket(wire::kRequestScsi, wire::kControllerHandle,
                MakeCdb({0x55, 0x11, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(ten_length)}),
                ten_length, true);
  std::copy(t.begin(), t.begin() + ten_length, MutableDataOf(select10).begin());
  Send(state, select10);
  ASSERT_EQ(IoascOf(select10), kGood);
  EXPECT_EQ(state.controller.settings, state.controller.defaults);
}

TEST(ControllerTest, ModeSelectRefusesWhatItCannotApply) {
  State state = ScenarioState("default");
  Bytes sensed = Ask(state, wire::kRequestScsi, MakeCdb({0x1A, 0, 0x25, 0, 255}), 255);
  const auto d = DataOf(sensed);
  const std::uint8_t length = static_cast<std::uint8_t>(d[0] + 1);
  const Bytes good(d.begin(), d.begin() + length);
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
    std::uint32_t ioasc;
  };
  // Each case alters one byte of a list the controller itself produced, so the refusal can be put
  // down to that byte. Index 4 is the page code, 3 the block descriptor length, 8 and 9 the id and
  // length of term 1, and 20 the first byte of the boot volume. The last list is well formed but
  // names no existing volume, hence the different IOASC.
  const Case cases[] = {
      {"another page", 4, 0x08, kInvalidParameterList},
      {"block descriptors", 3, 8, kInvalidParameterList},
      {"a term running past the page", 4 + 4 + 1, 200, kInvalidParameterList},
      {"an unknown term", 4 + 4, 9, kInvalidParameterList},
      {"a boot volume that does not exist", 4 + 8 + 8, 0x77, kParameterValueInvalid},
  };
  for (const Case& c : cases) {
    Bytes list = good;
    list[c.at] = c.value;
    Bytes select = IoaPacket(wire::kRequestScsi, wire::kControllerHandle,
                             MakeCdb({0x15, 0x11, 0, 0, length}), length, true);
    std::copy(list.begin(), list.end(), MutableDataOf(select).begin());
    Send(state, select);
    EXPECT_EQ(IoascOf(select), c.ioasc) << c.what;
  }
  Bytes short_list = IoaPacket(wire::kRequestScsi, wire::kControllerHandle,
                               MakeCdb({0x15, 0x11, 0, 0, 60}), 20, true);
  Send(state, short_list);
  EXPECT_EQ(IoascOf(short_list), kInvalidParameterList) << "less data than the length says";
  // Without PF the fault is in the CDB, so the answer is an invalid request and the list can stay
  // unfilled.
  Bytes no_pf = IoaPacket(wire::kRequestScsi, wire::kControllerHandle,
                          MakeCdb({0x15, 0x01, 0, 0, length}), length, true);
  Send(state, no_pf);
  EXPECT_EQ(IoascOf(no_pf), kInvalidRequest);
  // A fresh scenario is the reference: a refused list must leave none of its terms applied.
  EXPECT_EQ(state.controller.settings, ScenarioState("default").controller.settings);
}

TEST(ControllerTest, TimestampRunsWithTheClock) {
  State state = ScenarioState("default");
  Bytes set = IoaPacket(wire::kRequestScsi, wire::kControllerHandle,
                        MakeCdb({0xA4, 0x0F, 0, 0, 0, 0, 0, 0, 0, 12}), 12, true);
  // With this value 3000 ms carry out of the low 32 bits: 0xFFFFFF00 + 0xBB8 is 0x100000AB8, which
  // turns the upper 16 bits from 0xF0FF into 0xF100. A sum kept in 32 bits would fail the last
  // check.
  wire::PutBe48(MutableDataOf(set), 4, 0x0000F0FFFFFFFF00ull);
  Send(state, set);
  ASSERT_EQ(IoascOf(set), kGood);
  AdvanceClock(state, 3);
  const Bytes report =
      Ask(state, wire::kRequestScsi, MakeCdb({0xA3, 0x0F, 0, 0, 0, 0, 0, 0, 0, 12}), 12);
  ASSERT_EQ(IoascOf(report), kGood);
  const auto d = DataOf(report);
  EXPECT_EQ(wire::GetBe16(d, 0), 10);
  EXPECT_EQ(static_cast<std::uint64_t>(wire::GetBe16(d, 4)) << 32 | wire::GetBe32(d, 6),
            0x0000F0FFFFFFFF00ull + 3000);
}

TEST(ControllerTest, CacheModeQueryAndChange) {
  State state = ScenarioState("default");
  // Subcommand 0x15 asks and 0x14 sets, with the mode in CDB byte 2: 0x10 turns the cache off,
  // 0x00 turns it on and 0x05 is refused. In the answer, byte 4 is zero while the cache is on.
  const Cdb query = MakeCdb({0xD2, 0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16});
  EXPECT_EQ(AnswerOf(Ask(state, wire::kRequestIoa, query, 16))[4], 0) << "enabled reads as mode 1";
  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestIoa, MakeCdb({0xD2, 0x14, 0x10}), 0)), kGood);
  EXPECT_FALSE(state.controller.cache_enabled);
  EXPECT_NE(AnswerOf(Ask(state, wire::kRequestIoa, query, 16))[4], 0);
  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestIoa, MakeCdb({0xD2, 0x14, 0x00}), 0)), kGood);
  EXPECT_TRUE(state.controller.cache_enabled);
  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestIoa, MakeCdb({0xD2, 0x14, 0x05}), 0)),
            kInvalidRequest);
}

TEST(ControllerTest, BatteryInformationOrNone) {
  State state = ScenarioState("default");
  const Cdb battery = MakeCdb({0xD2, 0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128});
  const Bytes present = Ask(state, wire::kRequestIoa, battery, 128);
  const auto d = DataOf(present);
  EXPECT_EQ(d[4], 3) << "lithium ion";
  EXPECT_EQ(TextAt(d, 8, 8), "20240311");
  EXPECT_EQ(TextAt(d, 16, 16), "BT7Q20240311A017");
  EXPECT_EQ(TextAt(d, 32, 2), "PL");
  EXPECT_EQ(TextAt(d, 34, 6), "BT7730");
  EXPECT_EQ(TextAt(d, 40, 8), "ZBU-7730");
  EXPECT_EQ(wire::GetLe16(d, 48), 912);
  EXPECT_EQ(d[53], 100);
  EXPECT_EQ(wire::GetLe16(d, 60), 1650);
  EXPECT_EQ(d[68], 31);

  State none = ScenarioState("no-battery");
  const Bytes missing = Ask(none, wire::kRequestIoa, battery, 128);
  // A missing battery is a normal answer: the command succeeds, so a reader has to look at the
  // type in byte 4.
  ASSERT_EQ(IoascOf(missing), kGood);
  EXPECT_EQ(DataOf(missing)[4], 0) << "type 0: no battery";
}

TEST(ControllerTest, SetAllSupportedDevicesIsRememberedOnce) {
  State state = ScenarioState("default");
  Bytes first =
      IoaPacket(wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0xFB, 0x80}), 0, true);
  // Both packets are built alike, so the second outcome can differ only through what the first one
  // left in the state.
  EXPECT_TRUE(Send(state, first).changed);
  Bytes again =
      IoaPacket(wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0xFB, 0x80}), 0, true);
  EXPECT_FALSE(Send(state, again).changed) << "nothing to write back the second time";
  EXPECT_EQ(IoascOf(again), kGood);
}

}  // namespace
}  // namespace emu::test
