// The conversion of a controller's combined record into the items of its result record.
#include "commands/controller/ctlr_prop_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "cli/parsed_command.h"
#include "cli/parser.h"
#include "cli/printers/printers.h"
#include "cli/properties/property_registry.h"
#include "cli/property_selection.h"
#include "cli/text_helpers.h"

namespace {

// A result item in a form that can be compared and printed. The '#' makes a change of kind fail as
// well as a change of value: "365" is a text, "#6" a number.
struct Item {
  std::uint8_t id;
  std::uint8_t group;
  std::string value;  // the text, or the number in decimal with a leading '#'
  bool operator==(const Item&) const = default;
};

// Used by the test framework for failure messages. The casts are needed because a std::uint8_t
// would be streamed as a character.
std::ostream& operator<<(std::ostream& out, const Item& item) {
  return out << static_cast<int>(item.id) << "/" << static_cast<int>(item.group) << "="
             << item.value;
}

// A numeric item as the comparisons write it: "#" and the decimal value. (Built with snprintf:
// GCC 12 at -O3 reports a false -Wrestrict overlap for "#" + std::to_string.)
std::string number_text(std::uint32_t value) {
  // The longest result is '#', ten digits and the NUL, 12 characters.
  char text[16];
  std::snprintf(text, sizeof text, "#%u", value);
  return text;
}

// Converts one controller into the first shared result record and copies its items out, so the
// list stays valid when a later call reuses that record. The record is begun afresh each time,
// which keeps items of an earlier call out.
std::vector<Item> items_of(const CtlrBatProps& props, std::uint16_t controllerId = 0) {
  ResultRecord& record = gResultRecords[0];
  begin_result_record(record, kFormatProperties, kObjectController, controllerId);
  fillCtlrPropList(gResultRecords, std::span(&props, 1), 0);
  std::vector<Item> items;
  for (std::size_t i = 0; i < record.itemCount; ++i) {
    const ResultItem& item = record.items[i];
    items.push_back({item.propertyId, item.groupCode,
                     item.valueKind == kValueText ? std::string(item_text(item))
                                                  : number_text(item_number(item))});
  }
  return items;
}

// Gives the first item with the id. "(none)" differs from "", which is a real value, for example
// that of an empty stripe size mask.
std::string value_of(const std::vector<Item>& items, std::uint8_t id) {
  for (const Item& item : items) {
    if (item.id == id) return item.value;
  }
  return "(none)";
}

// A controller with a battery and two ports; the tests change single fields of it. The record
// starts as zeros, so texts copied without their NUL still end where the field is longer than the
// text.
CtlrBatProps sample() {
  CtlrBatProps props{};
  kad::BatteryProps& b = props.battery;
  b.chargeStatus = 3;
  b.batteryStatus = 0;
  b.batteryType = 1;
  std::memcpy(b.installDate, "20100507", 8);
  std::memcpy(b.serialNumber, "BAT-SERIAL-00001", 16);  // all 16 characters, no NUL
  std::strcpy(b.countryOfOrigin, "Norway");
  std::memcpy(b.productNumber, "PN-1234", 7);
  std::memcpy(b.modelNumber, "MDL-99", 6);
  b.timeToReplace = 365;
  b.lifeTime = 26280;
  b.chargeRemaining = 98;
  b.replacement = 2;
  b.runTime = 45;
  b.capacity = 1200;
  b.designVoltage = 4;
  b.voltage = 3;
  b.minTemperature = 0;
  b.maxTemperature = 55;
  b.temperature = 31;

  kad::ContrProps& c = props.controller;
  std::memcpy(c.serialNumber, "P3A00123", 8);
  c.pdCount = 6;
  c.spareCount = 1;
  c.vdCount = 2;
  c.cacheMemoryMB = 512;
  std::memcpy(c.partNumber, "PN-7730-0001", 12);
  std::memcpy(c.firmwareVersion, "0F23", 4);
  // Each part is printed with two digits: 1, 2, 34 becomes "01.02.34".
  c.biosVersion[0] = 1;
  c.biosVersion[1] = 2;
  c.biosVersion[2] = 34;
  std::memcpy(c.manufacturePlant, "KV01", 4);
  // Bits 1 and 2 are set, which gives "RAID 1,RAID 5".
  c.raidLevelMask = 0x0006;
  // Bits 4 to 8 are set, which gives the sizes 16, 32, 64, 128 and 256.
  c.stripeSizeMask = 0x01F0;
  c.portCount = 2;
  // The last byte differs per port, so swapped or repeated addresses would show: they end in D0
  // and D1.
  for (std::uint8_t n = 0; n < 2; ++n) {
    const std::uint8_t address[8] = {0x50, 0x06, 0x05, 0xB0,
                                     0x00, 0x0A, 0xBC, static_cast<std::uint8_t>(0xD0 + n)};
    std::memcpy(c.portAddress[n], address, 8);
  }
  std::memcpy(c.vendorId, "VELMORA ", 8);
  c.rebuildMode = 1;
  c.spinUpDelay = 6;
  c.spinUpDriveCount = 2;
  // 255 means that there is no boot virtual disk and is shown as "None".
  c.bootVdId = 255;
  // Hex values are shown without leading zeros: 0x028E becomes "0x28E".
  c.pciDeviceId = 0x028E;
  c.pciVendorId = 0x1A2B;
  c.pciSubVendorId = 0x1A2B;
  c.pciSubDeviceId = 0x0200;
  c.optionRom = 1;
  c.cacheMode = 0;
  c.optionRomUserInput = 1;
  c.adapterId = 0x4A;
  return props;
}

constexpr std::uint8_t A = kGroupCodeAsset, B = kGroupCodeBattery, C = kGroupCodeCapability,
                       O = kGroupCodeOperational;

TEST(FillCtlrPropList, TheWholeTableInItsOrder) {
  // The vectors are compared element by element, so a moved row fails like a wrong value. Battery
  // measures are expected as texts, while counts such as the number of disks are numbers.
  const std::vector<Item> expected = {
      {9, C, "Auto"},
      {11, C, "#6"},
      {12, C, "#2"},
      {58, A, "Kestavone Q7730"},
      {13, A, "PN-7730-0001"},
      {14, O, "0x4A"},
      {64, A, "#512"},
      {15, A, "P3A00123"},
      {80, A, "01.02.34"},
      {16, A, "0F23"},
      {17, A, "0x1A2B"},
      {18, O, "#6"},
      {20, O, "#2"},
      {19, O, "#1"},
      {39, C, "16,32,64,128,256"},
      {22, A, "VELMORA "},
      {25, O, "None"},
      {23, A, "0x1A2B"},
      {24, A, "0x200"},
      {44, B, "Lithium Ion"},
      {82, B, "Charging"},
      {10, B, "Normal"},
      {83, B, "20100507"},
      {208, B, "BAT-SERIAL-00001"},
      {81, B, "Norway"},
      {209, B, "PN-1234"},
      {211, B, "MDL-99"},
      {49, B, "365"},
      {70, B, "26280"},
      {71, B, "98"},
      {72, B, "Deferred Replacement Needed"},
      {73, B, "45"},
      {74, B, "1200"},
      {75, B, "4"},
      {76, B, "0"},
      {77, B, "55"},
      {79, B, "31"},
      {78, B, "3"},
      {85, C, "RAID 1,RAID 5"},
      {86, O, "#2"},
      {245, O, "500605B0000ABCD0"},
      {246, O, "500605B0000ABCD1"},
      {88, O, "Enable"},
      {89, O, "Enable"},
      {90, O, "Disable"},
      {91, A, "KV01"},
      {40, A, "0x28E"},
      {253, O, "#3"},
  };
  // The controller id 3 is not part of the properties; it comes from the begun record and returns
  // as the last item, "#3".
  EXPECT_EQ(items_of(sample(), 3), expected);
}

TEST(FillCtlrPropList, NoBatteryShowsUnknownEverywhereButTheType) {
  CtlrBatProps props = sample();
  // Battery type 0 decides for the whole group. Status 0 reads "Normal" in the sample, but here it
  // has to read "Unknown".
  props.battery = kad::BatteryProps{};
  const std::vector<Item> items = items_of(props);
  // A missing battery removes no items: there are still 46 plus one for each of the two ports.
  EXPECT_EQ(items.size(), 48u);
  for (const Item& item : items) {
    if (item.group != B) continue;
    EXPECT_EQ(item.value, item.id == 44 ? "Missing" : "Unknown") << item;
  }
}

TEST(FillCtlrPropList, CodesWithoutWordsAndEdgeValues) {
  CtlrBatProps props = sample();
  // Type 2, charge status 4 and replacement 3 have no words and become "Unknown", while battery
  // status 7 becomes "Faulty".
  props.battery.batteryType = 2;
  props.battery.chargeStatus = 4;
  props.battery.batteryStatus = 7;
  props.battery.replacement = 3;
  // Disk 0 is a real boot disk and must not be taken for "None".
  props.controller.bootVdId = 0;
  props.controller.rebuildMode = 0;
  // Bits 0 and 3 have no RAID level text, so the list is empty although the mask is not zero.
  props.controller.raidLevelMask = 0x0009;
  props.controller.stripeSizeMask = 0;
  const std::vector<Item> items = items_of(props);
  EXPECT_EQ(value_of(items, 44), "Unknown");
  EXPECT_EQ(value_of(items, 82), "Unknown");
  EXPECT_EQ(value_of(items, 10), "Faulty");
  EXPECT_EQ(value_of(items, 72), "Unknown");
  EXPECT_EQ(value_of(items, 49), "365") << "the other battery fields are still converted";
  EXPECT_EQ(value_of(items, 25), "0");
  EXPECT_EQ(value_of(items, 9), "Manual");
  EXPECT_EQ(value_of(items, 85), "");
  EXPECT_EQ(value_of(items, 39), "");
}

TEST(FillCtlrPropList, PortAddressesFollowThePortCount) {
  // The counts cover no ports, a few, the limit of eight and one more. For 9 the port count item
  // still says 9, but eight addresses follow: 46 + 8 = 54 items.
  for (const std::uint8_t ports : std::initializer_list<std::uint8_t>{0, 3, 8, 9}) {
    CtlrBatProps props = sample();
    props.controller.portCount = ports;
    const std::vector<Item> items = items_of(props);
    const std::size_t addresses = ports < 8 ? ports : 8;
    EXPECT_EQ(items.size(), 46 + addresses) << static_cast<int>(ports);
    EXPECT_EQ(value_of(items, 86), number_text(ports));
    std::vector<std::uint8_t> portIds;
    for (const Item& item : items) {
      // The eight ids 245 to 252 belong to the port addresses; port n has the id 245 + n.
      if (item.id >= 245 && item.id <= 252) portIds.push_back(item.id);
    }
    ASSERT_EQ(portIds.size(), addresses);
    for (std::size_t n = 0; n < addresses; ++n) EXPECT_EQ(portIds[n], 245 + n);
  }
}

// A zeroed record still gives a full set of items: numbers become 0, texts become empty and the
// battery is "Missing". Item 58 reads the same as for the filled sample.
TEST(FillCtlrPropList, AControllerRecordOfZeros) {
  const std::vector<Item> items = items_of(CtlrBatProps{});
  EXPECT_EQ(value_of(items, 17), "0x0");
  EXPECT_EQ(value_of(items, 40), "0x0");
  EXPECT_EQ(value_of(items, 80), "00.00.00");
  EXPECT_EQ(value_of(items, 15), "");
  EXPECT_EQ(value_of(items, 18), "#0");
  EXPECT_EQ(value_of(items, 44), "Missing");
  EXPECT_EQ(value_of(items, 58), "Kestavone Q7730");
}

// The record of a `show ctlr0 ARGS...` run: parsed, filled from `props`, selected and filtered.
StatusCode select_for(const CtlrBatProps& props, std::initializer_list<const char*> args) {
  // The pointers are used just during this call, so a caller may pass the c_str() of a string that
  // lives that long.
  std::vector<const char*> argv{"dravo", "show", "ctlr0"};
  argv.insert(argv.end(), args);
  const StatusCode parsed = parse_command(static_cast<int>(argv.size()), argv.data());
  // A parse error ends the run before the record is touched. Callers see the refused argument's
  // own status and can tell it from a filter mismatch.
  if (parsed != fe::kSuccess) return parsed;
  // The record is filled again on each call, so a selection made by an earlier call cannot hide
  // items from this one.
  begin_result_record(gResultRecords[0], kFormatProperties, kObjectController, 0);
  fillCtlrPropList(gResultRecords, std::span(&props, 1), 0);
  return apply_property_selection(gParsedCommand, gResultRecords, 0);
}

// Every item of a controller's record is a property of the controller table: it carries the
// group of its row, holds the kind its line prints, passes a filter on its own value and prints
// its line when it is named; and every property the table names is filled.
TEST(ControllerProperties, WhatIsFilledCanBeNamedFilteredAndPrinted) {
  CtlrBatProps props = sample();
  // Eight ports fill all the address ids. With the sample's two, the check at the end would miss
  // the other six.
  props.controller.portCount = 8;
  begin_result_record(gResultRecords[0], kFormatProperties, kObjectController, 0);
  fillCtlrPropList(gResultRecords, std::span(&props, 1), 0);
  // This has to be a copy: select_for() rewrites the shared record inside the loop that walks
  // these items.
  const ResultRecord filled = gResultRecords[0];

  std::vector<std::uint8_t> filledIds;
  for (std::size_t i = 0; i < filled.itemCount; ++i) {
    const ResultItem& item = filled.items[i];
    filledIds.push_back(item.propertyId);
    const PropertyRow* row = property_with_id(PropertyTable::kController, item.propertyId);
    ASSERT_NE(row, nullptr) << static_cast<int>(item.propertyId);
    ASSERT_NE(row->name, nullptr) << static_cast<int>(item.propertyId);
    const std::string name = row->name;
    EXPECT_EQ(item.groupCode, group_code_of(row->group)) << name;
    ASSERT_NE(row->line.label, nullptr) << name;
    // A number item needs a line that prints a number, and a text item needs one that does not.
    EXPECT_EQ(item.valueKind == kValueNumber, row->line.field == LineField::kNumber) << name;

    char value[kResultValueSize];
    if (item.valueKind == kValueNumber) {
      std::snprintf(value, sizeof value, "%u", item_number(item));
    } else {
      copy_text(value, item_text(item));
      // The vendor id ends in a blank, which is removed before the text is used as a filter value.
      trim_spaces(value);
    }
    // A filter value holds at most 16 characters: longer texts cannot be asked for.
    if (std::strlen(value) <= kFilterValueSize) {
      // The item's own value has to pass, as in "chargeremaining==98" for the sample.
      const std::string filter = name + "==" + value;
      EXPECT_EQ(select_for(props, {filter.c_str()}), fe::kSuccess) << filter;
    }

    // Selects the property by name alone, which leaves the record that is printed next.
    ASSERT_EQ(select_for(props, {row->name}), fe::kSuccess) << name;
    testing::internal::CaptureStdout();
    print_property_display(gResultRecords[0]);
    // Pushes out what stdio still buffers before the captured text is read.
    std::fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(row->line.label), std::string::npos)
        << name;
  }

  // The opposite direction: the loop above finds items without a row, this one finds rows without
  // an item. Rows without a name and group ids are not looked for among the items.
  for (const std::span<const PropertyRow> rows : registries_of(PropertyTable::kController)) {
    for (const PropertyRow& row : rows) {
      if (row.name == nullptr || is_group_id(row.propertyId)) continue;
      EXPECT_NE(std::ranges::find(filledIds, row.propertyId), filledIds.end()) << row.name;
    }
  }
}

// The battery's measures are texts that take digits as filter values, so "Unknown" is no value
// to filter on.
TEST(ControllerProperties, BatteryMeasuresFilterByDigits) {
  const CtlrBatProps props = sample();
  EXPECT_EQ(select_for(props, {"chargeremaining==98"}), fe::kSuccess);
  // A well-formed value that differs is a mismatch, while the word in the next check is refused as
  // a value.
  EXPECT_EQ(select_for(props, {"chargeremaining==97"}), fe::kFilterValueMismatch);
  EXPECT_EQ(select_for(props, {"batterytemperature==unknown"}), fe::kInvalidParameterValue);
  CtlrBatProps noBattery = sample();
  noBattery.battery = kad::BatteryProps{};
  // The sample's capacity is 1200, but without a battery the item reads "Unknown", so the filter
  // is accepted and does not match.
  EXPECT_EQ(select_for(noBattery, {"batterycapacity==1200"}), fe::kFilterValueMismatch);
}

TEST(ListTexts, StripeSizesAndRaidLevels) {
  char text[kResultValueSize];
  struct Case {
    std::uint16_t mask;
    const char* stripes;
    const char* levels;
  };
  // Bit n stands for the stripe size 2^n, so 0x0006 gives "2,4". For RAID levels just bits 1 and 2
  // have a text, even with all 16 bits set. The buffer is reused throughout, so an empty result
  // must overwrite the text before it.
  for (const Case& c :
       {Case{0x01F0, "16,32,64,128,256", ""}, Case{0x0006, "2,4", "RAID 1,RAID 5"}, Case{0, "", ""},
        Case{0x0001, "1", ""}, Case{0x0002, "2", "RAID 1"}, Case{0x0004, "4", "RAID 5"},
        Case{0xFFFF, "1,2,4,8,16,32,64,128,256,512,1024,2048,4096,8192,16384,32768",
             "RAID 1,RAID 5"}}) {
    stripeSizeListText(c.mask, text);
    EXPECT_STREQ(text, c.stripes) << c.mask;
    raidLevelListText(c.mask, text);
    EXPECT_STREQ(text, c.levels) << c.mask;
  }
}

}  // namespace
