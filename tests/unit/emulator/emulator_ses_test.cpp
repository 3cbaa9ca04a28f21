// The emulator's side of the enclosure services and of stopping the background tasks, driven
// with hand-built packets: the bytes the library reads, and the requests firmware refuses.
#include <gtest/gtest.h>

#include "emulator/ioasc.h"
#include "tests/support/emulator/packets.h"

namespace emu::test {
namespace {

// Enclosure requests go to this handle; a diagnostic page asked of the controller's handle is
// refused with kNotAllowedToHandle.
constexpr std::uint32_t kEnclosure = 0x00FF0000;

Bytes Receive(State& state, std::uint8_t page, std::uint16_t length = 1032,
              std::uint8_t byte1 = 0x01) {
  Bytes packet = IoaPacket(wire::kRequestScsi, kEnclosure,
                           MakeCdb({0x1C, byte1, page, static_cast<std::uint8_t>(length >> 8),
                                    static_cast<std::uint8_t>(length)}),
                           length);
  EXPECT_EQ(Send(state, packet).error, platform::kErrorNone);
  return packet;
}

// The CDB announces the size of the page handed in, so a page cut short is declared short as well,
// and its refusal has to come from the length the page should have. The default 0x10 sets PF;
// passing 0x00 leaves it out.
std::uint32_t SendControl(State& state, const Bytes& page, std::uint8_t byte1 = 0x10) {
  const auto length = static_cast<std::uint16_t>(page.size());
  Bytes packet = IoaPacket(wire::kRequestScsi, kEnclosure,
                           MakeCdb({0x1D, byte1, 0, static_cast<std::uint8_t>(length >> 8),
                                    static_cast<std::uint8_t>(length)}),
                           page.size(), true);
  std::copy(page.begin(), page.end(), MutableDataOf(packet).begin());
  EXPECT_EQ(Send(state, packet).error, platform::kErrorNone);
  return IoascOf(packet);
}

// The status page as read, cut to its own length.
Bytes StatusPage(State& state) {
  Bytes page = AnswerOf(Receive(state, 0x02));
  // The page length leaves out the first four bytes, hence the 4. Control pages are built from
  // this copy, and one shorter than the page is refused, so the size matters.
  page.resize(wire::GetBe16(page, 2) + 4u);
  return page;
}

TEST(EmulatorSesTest, SupportedAndConfigurationPages) {
  State state = ScenarioState("default");
  const Bytes supported = AnswerOf(Receive(state, 0x00, 260));
  EXPECT_EQ(wire::GetBe16(supported, 2), 4);
  EXPECT_EQ(Bytes(supported.begin() + 4, supported.begin() + 8), (Bytes{0x00, 0x01, 0x02, 0x0A}));

  const Bytes config = AnswerOf(Receive(state, 0x01));
  EXPECT_EQ(config[1], 0) << "no secondary enclosures";
  EXPECT_EQ(config[8 + 2], 7) << "type headers: six element types and the device slots";
  // The enclosure descriptor starts at 8 and its length byte leaves out the first four bytes, so
  // the type headers begin at 8 + 4 + that length.
  const std::size_t headers = 8 + 4 + config[8 + 3];
  EXPECT_EQ(TextAt(config, 8 + 12, 8), "ZENTROVY");
  // Four bytes a type: element type, number of elements, subenclosure and text length. The counts
  // before the slots, 2 + 3 + 2 + 1 + 1 + 2, make the 11 used for offsets in the other tests.
  const Bytes expected = {0x02, 2, 0,    0, 0x03, 3, 0,    0, 0x04, 2, 0,    0, 0x18, 1,
                          0,    0, 0x08, 1, 0,    0, 0x12, 2, 0,    0, 0x01, 8, 0,    0};
  EXPECT_EQ(Bytes(config.begin() + static_cast<std::ptrdiff_t>(headers),
                  config.begin() + static_cast<std::ptrdiff_t>(headers + expected.size())),
            expected);
  EXPECT_EQ(wire::GetBe16(config, 2) + 4u, headers + expected.size());
}

TEST(EmulatorSesTest, StatusAndAdditionalStatusOfTheSlots) {
  State state = ScenarioState("default");
  state.enclosure.identify = {4};
  state.disks[1].state = DiskState::kFailed;
  const Bytes status = StatusPage(state);
  // 6 types before the slots with 11 elements: 8 + 4 * (6 + 11) bytes, then the slots' overall.
  const std::size_t slots = 8 + 4 * (6 + 11) + 4;
  EXPECT_EQ(status.size(), slots + 4 * 8);
  for (std::uint8_t slot = 0; slot < 8; ++slot) {
    const std::size_t at = slots + 4u * slot;
    EXPECT_EQ(status[at + 1], slot);
    // Slot 1 holds the failed disk and reads critical (2), the other slots with disks read OK (1),
    // and the empty slots 6 and 7 read not installed (5).
    EXPECT_EQ(status[at] & 0x0F, slot == 1 ? 2 : slot < 6 ? 1 : 5) << int{slot};
    EXPECT_EQ(status[at + 2] & 0x02, slot == 4 ? 2 : 0) << int{slot};
  }

  const Bytes additional = AnswerOf(Receive(state, 0x0A));
  std::size_t at = 8;
  const Bytes expander(additional.begin() + 8, additional.begin() + 16);
  EXPECT_EQ(expander[0], 0x16);
  // Element indexes leave out the overall elements, unlike offsets in the status page: 2 + 3 + 2
  // elements come first, so the expander is 7 and the slots start at 11.
  EXPECT_EQ(expander[3], 7) << "element index of the expander";
  EXPECT_EQ(expander[5], 0x40) << "descriptor type 1";
  at += std::size_t{2} + additional[at + 1];
  for (std::uint8_t slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(additional[at] & 0x7F, 0x16) << int{slot};
    EXPECT_EQ(additional[at] & 0x80, slot < 6 ? 0 : 0x80)
        << "an empty slot's descriptor is invalid";
    EXPECT_EQ(additional[at + 3], 11 + slot) << "element index after the other elements";
    EXPECT_EQ(additional[at + 5], 0) << "descriptor type 0";
    EXPECT_EQ(additional[at + 7], slot);
    if (slot < 6) {
      EXPECT_EQ(Bytes(additional.begin() + static_cast<std::ptrdiff_t>(at + 20),
                      additional.begin() + static_cast<std::ptrdiff_t>(at + 28)),
                state.disks[slot].sas_address);
    }
    // The length byte of each descriptor leads to the next one, and the final check needs the walk
    // to end exactly where the page does.
    at += std::size_t{2} + additional[at + 1];
  }
  EXPECT_EQ(wire::GetBe16(additional, 2) + 4u, at);
}

TEST(EmulatorSesTest, EnclosureControlSetsOnlySelectedSlots) {
  State state = ScenarioState("default");
  state.enclosure.identify = {2};
  Bytes control = StatusPage(state);
  const std::size_t slots = 8 + 4 * (6 + 11) + 4;
  control[slots + 4 * 5] |= 0x80;  // slot 5 selected, RQST IDENT
  control[slots + 4 * 5 + 2] |= 0x02;
  control[slots + 4 * 6 + 2] |= 0x02;  // slot 6 asks too, but is not selected
  control[slots + 4 * 2] |= 0x80;      // slot 2 selected without RQST IDENT: off
  // Slot 2 was identifying when the page was read, so its bit arrives set and has to be cleared to
  // ask for off.
  control[slots + 4 * 2 + 2] &= static_cast<std::uint8_t>(~0x02);
  EXPECT_EQ(SendControl(state, control), kGood);
  EXPECT_EQ(state.enclosure.identify, Bytes{5});
}

TEST(EmulatorSesTest, ControlPageRequestsOfASelectedSlotAreApplied) {
  State state = ScenarioState("default");
  state.disks[1].state = DiskState::kFailed;
  const std::size_t slots = 8 + 4 * (6 + 11) + 4;
  // The status page reports the failed disk's slot bypassed with a fault, and the enclosure's
  // critical condition in its header.
  Bytes status = StatusPage(state);
  EXPECT_EQ(status[1], 0x02);
  EXPECT_EQ(status[slots + 4 * 1 + 3], 0x40 | 0x08 | 0x04);
  EXPECT_EQ(status[slots + 4 * 0 + 3], 0x00);

  // Zeroed elements leave the slots unselected until they are set below. The first 8 bytes are
  // copied because they carry the page code, length and generation code, and a wrong page or
  // generation code is refused.
  Bytes control(status.size(), 0);
  std::copy_n(status.begin(), 8, control.begin());
  control[1] = 0x08;                     // INFO indicator
  control[slots + 4 * 2] = 0x80 | 0x20;  // slot 2: DISABLE
  control[slots + 4 * 3] = 0x80;         // slot 3: RQST REMOVE and ENABLE BYP A
  control[slots + 4 * 3 + 2] = 0x04;
  control[slots + 4 * 3 + 3] = 0x08;
  control[slots + 4 * 4] = 0x80;  // slot 4: RQST INSERT
  control[slots + 4 * 4 + 2] = 0x08;
  control[slots + 4 * 5 + 2] = 0x04 | 0x08;  // slot 5 not selected: nothing
  EXPECT_EQ(SendControl(state, control), kGood);
  EXPECT_EQ(state.enclosure.disabled, Bytes{2});
  EXPECT_EQ(state.enclosure.removal, Bytes{3});
  EXPECT_EQ(state.enclosure.bypassed, Bytes{3});
  EXPECT_EQ(state.enclosure.insertion, Bytes{4});
  EXPECT_EQ(state.enclosure.indicators, 0x08);

  status = StatusPage(state);
  // The critical bit is back although the control page did not set it, since the disk in slot 1 is
  // still failed; the INFO bit is the one the host asked for.
  EXPECT_EQ(status[1], 0x08 | 0x02);
  EXPECT_EQ(status[slots + 4 * 2] & 0x20, 0x20) << "DISABLED";
  EXPECT_EQ(status[slots + 4 * 3 + 2], 0x04) << "RMV";
  EXPECT_EQ(status[slots + 4 * 3 + 3], 0x0C) << "BYPASSED A and B";
  EXPECT_EQ(status[slots + 4 * 4 + 2], 0x08) << "READY TO INSERT";

  // The rest of this page was accepted above, so the refusal comes down to this bit.
  control[1] = 0x10;  // a reserved header bit
  EXPECT_EQ(SendControl(state, control), kInvalidParameterList);
}

TEST(EmulatorSesTest, RefusedRequestsChangeNothing) {
  State state = ScenarioState("default");
  Bytes control = StatusPage(state);
  const std::size_t slot3 = 8 + 4 * (6 + 11) + 4 + 4 * 3;
  // The page asks for slot 3 to be identified, so if a refused page were applied, identify would
  // no longer be empty.
  control[slot3] |= 0x80;
  control[slot3 + 2] |= 0x02;
  struct Case {
    const char* name;
    Bytes page;
    std::uint8_t byte1;
    std::uint32_t ioasc;
  };
  Bytes stale = control;
  stale[7] = 1;  // another generation code
  Bytes shorter(control.begin(), control.end() - 4);
  Bytes other = control;
  other[0] = 0x04;
  const Case cases[] = {
      {"without page format", control, 0x00, kInvalidRequest},
      {"stale generation code", stale, 0x10, kInvalidParameterList},
      {"shorter than the page", shorter, 0x10, kInvalidParameterList},
      {"another page", other, 0x10, kParameterNotSupported},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendControl(state, c.page, c.byte1), c.ioasc) << c.name;
    EXPECT_TRUE(state.enclosure.identify.empty()) << c.name;
  }
  EXPECT_EQ(IoascOf(Receive(state, 0x02, 1032, 0x00)), kInvalidRequest) << "page code not valid";
  // Page 0x0A is served in the default scenario; taking it off the list is what makes it refused.
  state.enclosure.diagnostic_pages = {0x00, 0x01, 0x02};
  EXPECT_EQ(IoascOf(Receive(state, 0x0A)), kInvalidRequest) << "a page the enclosure does not list";
  Bytes toController =
      IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x1C, 1, 0, 1, 4}), 260);
  Send(state, toController);
  EXPECT_EQ(IoascOf(toController), kNotAllowedToHandle);
}

TEST(EmulatorSesTest, StopAllTasksNeedsTheAllTasksFlag) {
  State state = ScenarioState("rebuild-running");
  // CDB byte 3 must carry 0x80; with 0x40 in its place the request is refused and the tasks stay
  // enabled.
  Bytes partial =
      IoaPacket(wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0xD2, 0x16, 0, 0x40}), 0);
  Send(state, partial);
  EXPECT_EQ(IoascOf(partial), kInvalidRequest);
  EXPECT_FALSE(state.controller.tasks_disabled);
  Bytes all =
      IoaPacket(wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0xD2, 0x16, 0, 0x80}), 0);
  Send(state, all);
  EXPECT_EQ(IoascOf(all), kGood);
  EXPECT_TRUE(state.controller.tasks_disabled);
}

}  // namespace
}  // namespace emu::test
