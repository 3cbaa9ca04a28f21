// Changing the controller's settings (index 7), the reset to factory defaults and the default
// values (index 57).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "emulator/ioasc.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using SetContrPropsTest = EmulatedLibrary;

// Keys for Count, which tells how often a command was sent. Changed settings are written with the
// 0x15 mode select, while the factory reset reads with 0x5A and writes with 0x55, so the counts
// tell the two paths apart.
constexpr std::uint32_t kModeSelect6 = ScsiKey(0x15);
constexpr std::uint32_t kModeSense10 = ScsiKey(0x5A);
constexpr std::uint32_t kModeSelect10 = ScsiKey(0x55);
constexpr std::uint32_t kChangeCache = IoaKey(0xD2, 0x14);
constexpr std::uint32_t kSetTimestamp = ScsiKey(0xA4, 0x0F);

// Everything but the mask is zero, including the controller id. A mask bit whose field is not
// filled in therefore asks for the value 0, and a mask of 0 asks for the reset to factory
// defaults.
kad::SetContrPropsInput Input(std::uint16_t mask) {
  kad::SetContrPropsInput input{};
  input.setMask = mask;
  return input;
}

// Presets the result to 0xEEEE, so a test that expects 0 also proves that the call wrote it, even
// when it failed.
kad::StatusCode Set(const kad::SetContrPropsInput& input, std::uint16_t* changed) {
  *changed = 0xEEEE;
  // The entry point takes a pointer to non-const, hence the cast.
  return KadInvokeMethod(kad::kApiSetContrProps, const_cast<kad::SetContrPropsInput*>(&input),
                         changed);
}

// An expected setting event: property number, value, code and text.
struct SettingEvent {
  // Not the same as the bit number in the set mask: a new boot volume is reported as property 5,
  // although bit 5 is clear in the 0x0797 that EverySettingAtOnceInTheEventOrder gets back.
  std::uint32_t property;
  std::uint64_t value;
  // Zero for the spin-up settings and the time stamp, which have no code of their own.
  std::uint32_t code;
  std::string text;
};

// Compares the events one by one, so the order in the list matters. An empty list states that the
// call must report nothing.
void ExpectSettingEvents(const dravo_test::EventSink& sink,
                         const std::vector<SettingEvent>& expected) {
  const std::vector<kad::AenEventRecord> events = WaitForEvents(sink, expected.size());
  // Must stop here on a mismatch, because the loop indexes both lists with the same counter. It
  // leaves only this helper; the calling test goes on.
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    const kad::AenEventRecord& e = events[i];
    ExpectSettingEvent(e, kad::kEventDeviceController, expected[i].code, expected[i].text);
    EXPECT_EQ(DetailWord(e, 0), expected[i].property);
    EXPECT_EQ(DetailWord(e, 1), 0u);
    EXPECT_EQ(DetailValue(e), expected[i].value);
    // The property, a zero word and the 64-bit value take up the first 16 bytes of the detail; the
    // rest must be zero.
    for (std::size_t b = 16; b < kad::kEventDetailSize; ++b) EXPECT_EQ(e.detail[b], 0) << b;
  }
}

TEST_F(SetContrPropsTest, FactoryDefaultsRestoreTheDefaultPageAndTheCache) {
  Open("boot-and-partitions", [](emu::State& s) {
    s.controller.settings.rebuild_mode = 1;
    s.controller.settings.rom_flags = 0xC0;
    s.controller.settings.spinup_delay = 1;
    // Makes the controller's default page differ from the usual spin-up count of 2. Reading back 5
    // shows that the reset copies the page the controller gives and not fixed values.
    s.controller.defaults.spinup_count = 5;
  });
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  std::uint16_t changed;
  ASSERT_EQ(Set(Input(0), &changed), kad::kStatusSuccess);
  // The reset succeeds but reports no changed bits, since the mask named no setting.
  EXPECT_EQ(changed, 0);
  const emu::Controller c = State(0).controller;
  EXPECT_EQ(c.settings, c.defaults);
  EXPECT_EQ(c.settings.spinup_count, 5);
  // The reset also turns the write cache off, with a command of its own after the mode page.
  EXPECT_FALSE(c.cache_enabled);
  EXPECT_EQ(Count(0, kModeSense10), 1u);
  EXPECT_EQ(Count(0, kModeSelect10), 1u);
  EXPECT_EQ(Count(0, kChangeCache), 1u);
  EXPECT_TRUE(Logged("Set Default Page Code 25 Len 30"));
  EXPECT_TRUE(Logged("DEBUG: Cache mode reset successful"));

  const std::vector<kad::AenEventRecord> events = WaitForEvents(sink, 1);
  ASSERT_EQ(events.size(), 1u);
  ExpectSettingEvent(events[0], kad::kEventDeviceController, 9131, "Reset to factory defaults");
  // The reset has its own property number, 12, outside those used for single settings.
  EXPECT_EQ(DetailWord(events[0], 0), 12u);
}

// The reset runs as sense, select, cache change. Each case refuses one of them and the counts show
// that nothing after it is sent. The refused command is counted too, so a refused select gives 1
// select and 0 cache changes.
TEST_F(SetContrPropsTest, FailedFactoryResetSendsNoEvent) {
  struct Case {
    const char* name;
    emu::FaultRule fault;
    std::uint64_t selects;
    std::uint64_t cacheChanges;
  };
  const Case cases[] = {
      {"sense refused", CommandFault(emu::FaultRequest::kScsi, 0x5A, -1, emu::kInvalidRequest), 0,
       0},
      {"select refused",
       CommandFault(emu::FaultRequest::kScsi, 0x55, -1, emu::kInvalidParameterList), 1, 0},
      {"cache refused", CommandFault(emu::FaultRequest::kIoa, 0xD2, 0x14, emu::kInvalidRequest), 1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("default", [](emu::State& s) { s.controller.settings.spinup_delay = 1; });
    AddFault(0, c.fault);
    dravo_test::EventSink sink;
    ASSERT_TRUE(sink.ok());
    std::uint16_t changed;
    // The status of the refused command is passed on unchanged.
    EXPECT_EQ(Set(Input(0), &changed), c.fault.value);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Count(0, kModeSelect10), c.selects);
    EXPECT_EQ(Count(0, kChangeCache), c.cacheChanges);
    // A refused select must log the same text as a refused sense. The cache case is exempt, as
    // both mode commands succeed there.
    EXPECT_TRUE(Logged("--- error in Mode Sense") || c.cacheChanges == 1);
    EXPECT_TRUE(sink.Requests().empty());
    CloseLibrary();
  }
  // Looks at the state left by the last case, where only the cache change was refused. The delay
  // went from 1 back to 6 and is not rolled back.
  EXPECT_EQ(State(0).controller.settings.spinup_delay, 6) << "the accepted page stays restored";
}

TEST_F(SetContrPropsTest, TimeStampUpToItsLimit) {
  Open("default");
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::SetContrPropsInput input = Input(kad::kSetTimeStamp);
  // The two halves join as high, then low: 0x0000F0FF and 0xFFFFFFFF make 0x0000F0FFFFFFFFFF, the
  // highest stamp accepted.
  input.timeStampLow = 0xFFFFFFFF;
  input.timeStampHigh = 0x0000F0FF;
  std::uint16_t changed;
  ASSERT_EQ(Set(input, &changed), kad::kStatusSuccess);
  EXPECT_EQ(changed, kad::kSetTimeStamp);
  EXPECT_EQ(State(0).controller.timestamp_ms, 0x0000F0FFFFFFFFFFull);
  ExpectSettingEvents(sink, {{7, 0x0000F0FFFFFFFFFFull, 0, ""}});

  // Clears the counts of the first call, so the zero below speaks for the refused stamp alone.
  ResetCounters();
  input.timeStampLow = 0;
  // Exactly one more than the accepted stamp. It is refused before any command is sent.
  input.timeStampHigh = 0x0000F100;
  EXPECT_EQ(Set(input, &changed), kad::kStatusInvalidInput);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(Count(0, kSetTimestamp), 0u);
  EXPECT_EQ(sink.Events().size(), 1u) << "no second event";
}

TEST_F(SetContrPropsTest, CacheModeIsReportedOnlyWhenItChanges) {
  Open("default");
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::SetContrPropsInput input = Input(kad::kSetCacheMode);
  input.cacheMode = 0;
  std::uint16_t changed;
  ASSERT_EQ(Set(input, &changed), kad::kStatusSuccess);
  EXPECT_EQ(changed, kad::kSetCacheMode);
  EXPECT_FALSE(State(0).controller.cache_enabled);
  // Asks for the mode that is already set. The bit is still reported as changed, but no event may
  // follow.
  ASSERT_EQ(Set(input, &changed), kad::kStatusSuccess);
  EXPECT_EQ(changed, kad::kSetCacheMode);
  input.cacheMode = 1;
  ASSERT_EQ(Set(input, &changed), kad::kStatusSuccess);
  EXPECT_TRUE(State(0).controller.cache_enabled);
  // Three successful calls give two events. The trailing spaces belong to the texts being
  // compared.
  ExpectSettingEvents(
      sink, {{10, 0, 9124, "cache mode is disabled "}, {10, 1, 9124, "cache mode is enabled "}});

  AddFault(0, CommandFault(emu::FaultRequest::kIoa, 0xD2, 0x14, emu::kInvalidRequest));
  input.cacheMode = 0;
  // When the command is refused, its status is returned, the bit stays clear and the count of
  // events stays at two.
  EXPECT_EQ(Set(input, &changed), emu::kInvalidRequest);
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(State(0).controller.cache_enabled);
  EXPECT_EQ(sink.Events().size(), 2u);
}

// One setting of mode page 0x25 on boot-and-partitions (boot volume 0, automatic rebuild,
// option ROM enabled, user input disabled, spin-up 2 disks after 6).
struct PageCase {
  const char* name;
  // Fills in a request that starts out all zero, so each case names only the mask and the fields
  // it needs.
  std::function<void(kad::SetContrPropsInput&)> request;
  StateEdit before;  // applied to the scenario first (may be null)
  kad::StatusCode status;
  std::uint16_t changed;
  // Mode selects expected: 1 when the page is written, even with an unchanged value, and 0 when
  // the request is dropped before the write.
  std::uint64_t selects;
  std::function<bool(const emu::State&)> after;
  std::vector<SettingEvent> events;
};

// Returns a reference into the state passed in, so it is valid only as long as that state. An
// unknown id falls back to the first array, which means that the list must not be empty.
const emu::Array& ArrayWithId(const emu::State& s, std::uint16_t id) {
  for (const emu::Array& a : s.arrays) {
    if (a.id == id) return a;
  }
  return s.arrays.front();
}

TEST_F(SetContrPropsTest, SettingsOfModePage25) {
  using kad::SetContrPropsInput;
  // Sixteen zero bytes in the boot volume field stand for no boot volume.
  const emu::Bytes none(16, 0);
  const PageCase cases[] = {
      {"rebuild manual",
       [](SetContrPropsInput& in) {
         // The request uses 0 for manual, whereas the page stores 1 for it.
         in.setMask = kad::kSetRebuildMode;
         in.rebuildMode = 0;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetRebuildMode,
       1,
       [](const emu::State& s) { return s.controller.settings.rebuild_mode == 1; },
       {{0, 0, 9120, "Rebuild Mode Changed to Manual "}}},
      {"rebuild auto while auto",
       [](SetContrPropsInput& in) {
         // The page is written and the bit reported although nothing differs; only the event is
         // left out.
         in.setMask = kad::kSetRebuildMode;
         in.rebuildMode = 1;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetRebuildMode,
       1,
       [](const emu::State& s) { return s.controller.settings.rebuild_mode == 0; },
       {}},
      {"rebuild mode 2",
       [](SetContrPropsInput& in) {
         // An invalid mode is logged and dropped: the call succeeds, but no bit is reported and no
         // page is written.
         in.setMask = kad::kSetRebuildMode;
         in.rebuildMode = 2;
       },
       nullptr,
       kad::kStatusSuccess,
       0,
       0,
       [](const emu::State& s) { return s.controller.settings.rebuild_mode == 0; },
       {}},
      {"option ROM disabled",
       [](SetContrPropsInput& in) {
         // Disabling the ROM sets bit 0x80, so the flags go from 0 to 0x80.
         in.setMask = kad::kSetOptionRom;
         in.optionRom = 0;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetOptionRom,
       1,
       [](const emu::State& s) { return s.controller.settings.rom_flags == 0x80; },
       {{8, 0, 9122, "Option ROM is disabled"}}},
      {"option ROM enabled while enabled",
       [](SetContrPropsInput& in) {
         in.setMask = kad::kSetOptionRom;
         in.optionRom = 1;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetOptionRom,
       1,
       [](const emu::State& s) { return s.controller.settings.rom_flags == 0; },
       {}},
      {"option ROM: any non-zero value enables",
       [](SetContrPropsInput& in) {
         // Any non-zero value clears bit 0x80, so 0xC0 becomes 0x40 and the user input bit is
         // kept. The event carries 1 and not the 7 that was passed.
         in.setMask = kad::kSetOptionRom;
         in.optionRom = 7;
       },
       [](emu::State& s) { s.controller.settings.rom_flags = 0xC0; },
       kad::kStatusSuccess,
       kad::kSetOptionRom,
       1,
       [](const emu::State& s) { return s.controller.settings.rom_flags == 0x40; },
       {{8, 1, 9122, "Option ROM is enabled"}}},
      {"user input enabled",
       [](SetContrPropsInput& in) {
         in.setMask = kad::kSetOptionRomUserInput;
         in.optionRomUserInput = 1;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetOptionRomUserInput,
       1,
       [](const emu::State& s) { return s.controller.settings.rom_flags == 0x40; },
       {{9, 1, 9123, "User Input from Option ROM is enabled "}}},
      {"user input: 2 disables",
       [](SetContrPropsInput& in) {
         // The rule differs from the option ROM's: 2 does not count as on. Bit 0x40 is cleared, so
         // 0xC0 becomes 0x80.
         in.setMask = kad::kSetOptionRomUserInput;
         in.optionRomUserInput = 2;
       },
       [](emu::State& s) { s.controller.settings.rom_flags = 0xC0; },
       kad::kStatusSuccess,
       kad::kSetOptionRomUserInput,
       1,
       [](const emu::State& s) { return s.controller.settings.rom_flags == 0x80; },
       {{9, 0, 9123, "User Input from Option ROM is disabled "}}},
      {"spin-up delay, reported even unchanged",
       [](SetContrPropsInput& in) {
         // The delay is already 6, yet an event is expected, unlike for the rebuild mode and the
         // option ROM.
         in.setMask = kad::kSetSpinUpDelay;
         in.spinUpDelay = 6;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetSpinUpDelay,
       1,
       [](const emu::State& s) { return s.controller.settings.spinup_delay == 6; },
       {{1, 6, 0, "Spin Up Delay Changed to 6 for Controller 0"}}},
      {"spin-up disk count",
       [](SetContrPropsInput& in) {
         in.setMask = kad::kSetSpinUpDriveCount;
         in.spinUpDriveCount = 3;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetSpinUpDriveCount,
       1,
       [](const emu::State& s) { return s.controller.settings.spinup_count == 3; },
       {{2, 3, 0, "Spin Disk Count Changed to 3 for Controller 0"}}},
      {"boot volume 1",
       [](SetContrPropsInput& in) {
         // The request gives a volume number, but the page stores that volume's 16-byte
         // identifier.
         in.setMask = kad::kSetBootVdId;
         in.bootVdId = 1;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetBootVdId,
       1,
       [](const emu::State& s) {
         return s.controller.settings.boot_volume == ArrayWithId(s, 1).volume_id;
       },
       {{5, 1, 9121, "Boot Virtual disk id is changed to 1"}}},
      {"boot volume none",
       [](SetContrPropsInput& in) {
         in.setMask = kad::kSetBootVdId;
         in.bootVdId = 255;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetBootVdId,
       1,
       [none](const emu::State& s) { return s.controller.settings.boot_volume == none; },
       {{5, 255, 9121, "Boot Virtual disk id is changed to None"}}},
      {"boot volume 0 while 0",
       [](SetContrPropsInput& in) {
         // The page is written again with the same identifier, and no event is sent.
         in.setMask = kad::kSetBootVdId;
         in.bootVdId = 0;
       },
       nullptr,
       kad::kStatusSuccess,
       kad::kSetBootVdId,
       1,
       [](const emu::State& s) {
         return s.controller.settings.boot_volume == ArrayWithId(s, 0).volume_id;
       },
       {}},
      {"boot volume partially configured",
       [](SetContrPropsInput& in) {
         // A partially configured volume may still become the boot volume.
         in.setMask = kad::kSetBootVdId;
         in.bootVdId = 2;
       },
       [](emu::State& s) { s.arrays[2].order_id = 0x82; },
       kad::kStatusSuccess,
       kad::kSetBootVdId,
       1,
       [](const emu::State& s) {
         return s.controller.settings.boot_volume == ArrayWithId(s, 2).volume_id;
       },
       {{5, 2, 9121, "Boot Virtual disk id is changed to 2"}}},
      {"boot volume that does not exist",
       [](SetContrPropsInput& in) {
         // Combines an unknown volume with a valid delay. The failed lookup ends the request
         // before the page is written, so the delay keeps its old value of 6.
         in.setMask = kad::kSetBootVdId | kad::kSetSpinUpDelay;
         in.bootVdId = 6;
         in.spinUpDelay = 1;
       },
       nullptr,
       kad::kStatusNotFound,
       0,
       0,
       [](const emu::State& s) {
         return s.controller.settings.boot_volume == ArrayWithId(s, 0).volume_id &&
                s.controller.settings.spinup_delay == 6;
       },
       {}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open("boot-and-partitions", c.before);
    dravo_test::EventSink sink;
    ASSERT_TRUE(sink.ok());
    kad::SetContrPropsInput input{};
    c.request(input);
    std::uint16_t changed;
    EXPECT_EQ(Set(input, &changed), c.status);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(Count(0, kModeSelect6), c.selects);
    EXPECT_TRUE(c.after(State(0)));
    ExpectSettingEvents(sink, c.events);
    CloseLibrary();
  }
  // Checked after the loop, so these messages come from earlier cases; the log outlives closing
  // and reopening the library.
  EXPECT_TRUE(Logged("Invalid rebuild mode recieved"));
  EXPECT_TRUE(Logged("DEBUG: Setting Boot Volume to Array!!"));
}

TEST_F(SetContrPropsTest, EverySettingAtOnceInTheEventOrder) {
  Open("boot-and-partitions");
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  // Sets all eleven bits from 0 to 10, including those the library does not apply.
  kad::SetContrPropsInput input = Input(0x07FF);
  input.rebuildMode = 0;
  input.spinUpDelay = 8;
  input.spinUpDriveCount = 4;
  input.bootVdId = 2;
  input.timeStampLow = 1000;
  input.optionRom = 0;
  input.cacheMode = 0;
  input.optionRomUserInput = 1;
  std::uint16_t changed;
  ASSERT_EQ(Set(input, &changed), kad::kStatusSuccess);
  // 0x07FF without bits 3, 5 and 6 (0x0068) leaves 0x0797.
  EXPECT_EQ(changed, 0x0797) << "the reserved value, copyback and scrub rate are not applied";
  EXPECT_EQ(Count(0, kModeSelect6), 1u) << "one page for all its settings";
  // Events follow the property numbers and not the commands: the time stamp (7) comes between
  // settings that share one page write.
  ExpectSettingEvents(sink, {{0, 0, 9120, "Rebuild Mode Changed to Manual "},
                             {1, 8, 0, "Spin Up Delay Changed to 8 for Controller 0"},
                             {2, 4, 0, "Spin Disk Count Changed to 4 for Controller 0"},
                             {5, 2, 9121, "Boot Virtual disk id is changed to 2"},
                             {7, 1000, 0, ""},
                             {8, 0, 9122, "Option ROM is disabled"},
                             {9, 1, 9123, "User Input from Option ROM is enabled "},
                             {10, 0, 9124, "cache mode is disabled "}});
  const emu::ModeSettings settings = State(0).controller.settings;
  EXPECT_EQ(settings.rebuild_mode, 1);
  // Both flags together: 0x80 for the disabled ROM and 0x40 for the enabled user input.
  EXPECT_EQ(settings.rom_flags, 0xC0);
  EXPECT_EQ(settings.spinup_count, 4);
  EXPECT_EQ(settings.spinup_delay, 8);
}

// The page settings and the cache mode go to the controller separately. The refused page write
// decides the returned status, yet the cache change still takes effect, is reported in the mask
// and sends its event.
TEST_F(SetContrPropsTest, RefusedModeSelectChangesNoPageSetting) {
  Open("boot-and-partitions");
  AddFault(0, CommandFault(emu::FaultRequest::kScsi, 0x15, -1, emu::kInvalidParameterList));
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::SetContrPropsInput input = Input(kad::kSetRebuildMode | kad::kSetCacheMode);
  input.rebuildMode = 0;
  input.cacheMode = 0;
  std::uint16_t changed;
  EXPECT_EQ(Set(input, &changed), emu::kInvalidParameterList);
  EXPECT_EQ(changed, kad::kSetCacheMode);
  EXPECT_EQ(State(0).controller.settings.rebuild_mode, 0);
  ExpectSettingEvents(sink, {{10, 0, 9124, "cache mode is disabled "}});
}

// No event sink is created here, so the library cannot open the event. That is only logged, and
// both a normal change and the factory reset still succeed.
TEST_F(SetContrPropsTest, WithoutTheEventServiceSettingsStillChange) {
  Open("default");
  kad::SetContrPropsInput input = Input(kad::kSetRebuildMode | kad::kSetCacheMode);
  input.rebuildMode = 0;
  std::uint16_t changed;
  ASSERT_EQ(Set(input, &changed), kad::kStatusSuccess);
  EXPECT_EQ(changed, kad::kSetRebuildMode | kad::kSetCacheMode);
  EXPECT_EQ(State(0).controller.settings.rebuild_mode, 1);
  EXPECT_TRUE(Logged("ERROR: Failed to open main even  after retry."));
  ASSERT_EQ(Set(Input(0), &changed), kad::kStatusSuccess);
}

TEST_F(SetContrPropsTest, Refusals) {
  Open("default");
  kad::SetContrPropsInput input = Input(kad::kSetCacheMode);
  input.ctlrId = 1;
  std::uint16_t changed;
  EXPECT_EQ(Set(input, &changed), kad::kStatusInvalidInput);
  input.ctlrId = 0;
  EXPECT_EQ(KadInvokeMethod(kad::kApiSetContrProps, &input, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiSetContrProps, nullptr, &changed), kad::kStatusInvalidInput);
  // A wrong controller id and a null input or output are refused before any request is sent.
  EXPECT_EQ(Requests(), 0u);
}

// The 0xAB fill shows whether the library writes the whole record, on failure as well as on
// success.
kad::StatusCode GetDefaults(kad::ContrDefaults* defaults) {
  kad::CtlrIdRequest request{0};
  std::memset(defaults, 0xAB, sizeof(*defaults));
  return KadInvokeMethod(kad::kApiGetContrDefaults, &request, defaults);
}

TEST_F(SetContrPropsTest, DefaultValuesOfModePage25) {
  Open("boot-and-partitions", [](emu::State& s) {
    // Any non-zero mode on the page reads as manual, so 3 is expected as 0 in the first value.
    s.controller.defaults.rebuild_mode = 3;
    s.controller.defaults.spinup_delay = 11;
    s.controller.defaults.spinup_count = 7;
    s.controller.defaults.rom_flags = 0x40;
    s.controller.defaults.boot_volume = s.arrays[1].volume_id;
  });
  kad::ContrDefaults d;
  ASSERT_EQ(GetDefaults(&d), kad::kStatusSuccess);
  // In order, the first four values are rebuild mode, spin-up delay, spin-up disk count and boot
  // volume. The seventh follows bit 0x40 of the flags: 1 here and 0 for the factory page below.
  const kad::ContrDefaults expected{0, 11, 7, 1, 0, 1, 1, 0};
  EXPECT_EQ(FirstDifference(d, expected), -1);
  EXPECT_EQ(Count(0, kModeSense10), 1u);

  // Goes back to the emulator's built-in settings. The second call must read the page again, and
  // with no boot volume set it reports 255.
  Modify(0, [](emu::State& s) { s.controller.defaults = emu::ModeSettings{}; });
  ASSERT_EQ(GetDefaults(&d), kad::kStatusSuccess);
  const kad::ContrDefaults factory{1, 6, 2, 255, 0, 1, 0, 0};
  EXPECT_EQ(FirstDifference(d, factory), -1);
}

TEST_F(SetContrPropsTest, DefaultsRefused) {
  Open("default");
  AddFault(0, CommandFault(emu::FaultRequest::kScsi, 0x5A, -1, emu::kInvalidRequest));
  kad::ContrDefaults d;
  EXPECT_EQ(GetDefaults(&d), emu::kInvalidRequest);
  // After a refused mode sense the record is all zero, not left as the caller filled it.
  const kad::ContrDefaults zero{};
  EXPECT_EQ(FirstDifference(d, zero), -1);
  EXPECT_TRUE(Logged("--- error in Mode Sense"));
  kad::CtlrIdRequest other{1};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrDefaults, &other, &d), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrDefaults, &other, nullptr), kad::kStatusInvalidInput);
}

}  // namespace
}  // namespace kadlib_controller_test
