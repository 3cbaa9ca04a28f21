/*
 * Turns a controller's combined record into the display items of its result record. A constant
 * table pairs item ids with small readers, and fill_items gets that table together with a source
 * made of the combined record and the controller id. The readers turn single fields into numbers,
 * words, hex texts or joined lists. Battery items other than the type pass through a wrapper that
 * answers for a missing battery, so the readers behind it need no check of their own. The two list
 * functions at the end write into a buffer of the caller.
 */
#include "commands/controller/ctlr_prop_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/properties/property_registry.h"
#include "cli/text_helpers.h"
#include "commands/fixed_field.h"
#include "commands/property_fill.h"

namespace {

// What a controller's items are read from: its combined record and the record's controller id.
struct ControllerSource {
  // A reference, not a copy: the combined record must outlive the fill that reads through it.
  const CtlrBatProps& props;
  std::uint16_t controllerId;
};
using Source = ControllerSource;
using Fill = FillRow<ControllerSource>;
using kad::BatteryProps;
using kad::ContrProps;

// The port address items are 245 to 252; the record has room for eight ports.
constexpr std::uint8_t kFirstPortAddressId = 245;
constexpr std::size_t kMaxPorts = 8;
constexpr std::size_t kPortAddressBytes = 8;
// The bootVdId that means no boot disk is set. 0 is an ordinary disk id and prints as "0".
constexpr std::uint8_t kNoBootVd = 255;

// Whatever the controller reports, it is shown under this name.
constexpr char kCommercialName[] = "Kestavone Q7730";
constexpr char kUnknown[] = "Unknown";

// Short texts built with a constant format.
struct Text {
  char chars[kResultValueSize];
  // The view points into this object's own characters. A temporary Text is therefore good only
  // until the end of the full expression that made it, and the view must not be kept longer.
  operator std::string_view() const { return chars; }
};

Text hex_text(std::uint32_t value) {
  Text text;
  // No padding is added: 31 gives "0x1F" and 4096 gives "0x1000".
  std::snprintf(text.chars, sizeof text.chars, "0x%X", value);
  return text;
}

Text decimal_text(std::uint32_t value) {
  Text text;
  std::snprintf(text.chars, sizeof text.chars, "%u", value);
  return text;
}

template <std::size_t N>
const char* word_of(const char* const (&words)[N], std::uint32_t code) {
  // N is deduced from the array, so the bound follows the table when a word is added. With four
  // charge words code 3 gives "Charging" and code 4 gives "Unknown".
  return code < N ? words[code] : kUnknown;
}

constexpr const char* kChargeStatusWords[] = {"Fully Charged", "Low", "Critical", "Charging"};
constexpr const char* kReplacementWords[] = {
    "Not Required", "Failed Immediate Replacement Required", "Deferred Replacement Needed"};

// Value readers of the controller's own record.
template <auto Field>
void number(const Source& source, FilledValue& value) {
  // Field is a pointer to member fixed at compile time. Each use in the table is thus a plain
  // function of its own, which a row can hold without further data.
  value.set_number(source.props.controller.*Field);
}
template <auto Field>
void characters(const Source& source, FilledValue& value) {
  value.set_text(fixed_field_text(source.props.controller.*Field));
}
template <auto Field>
void hex(const Source& source, FilledValue& value) {
  value.set_text(hex_text(source.props.controller.*Field));
}
template <auto Field>
void enable(const Source& source, FilledValue& value) {
  // Only 1 counts as enabled; 0 and every other value show as "Disable".
  value.set_text(source.props.controller.*Field == 1 ? "Enable" : "Disable");
}

void rebuild_mode(const Source& source, FilledValue& value) {
  value.set_text(source.props.controller.rebuildMode == 1 ? "Auto" : "Manual");
}
void controller_id(const Source& source, FilledValue& value) {
  value.set_number(source.controllerId);
}
void commercial_name(const Source&, FilledValue& value) { value.set_text(kCommercialName); }
void bios(const Source& source, FilledValue& value) {
  // Binding a reference to the array makes the compiler check that it has four bytes. The first
  // three are shown, each with at least two digits: 3, 1, 12 gives "03.01.12".
  const std::uint8_t(&version)[4] = source.props.controller.biosVersion;
  Text text;
  std::snprintf(text.chars, sizeof text.chars, "%.2d.%.2d.%.2d", version[0], version[1],
                version[2]);
  value.set_text(text);
}
void stripe_sizes(const Source& source, FilledValue& value) {
  char text[kResultValueSize];
  stripeSizeListText(source.props.controller.stripeSizeMask, text);
  value.set_text(text);
}
void raid_levels(const Source& source, FilledValue& value) {
  char text[kResultValueSize];
  raidLevelListText(source.props.controller.raidLevelMask, text);
  value.set_text(text);
}
void boot_vd(const Source& source, FilledValue& value) {
  const std::uint8_t vd = source.props.controller.bootVdId;
  // Both branches are made string views so that the conditional has one type. The Text behind the
  // decimal view is a temporary that lives until set_text returns.
  value.set_text(vd == kNoBootVd ? std::string_view("None") : std::string_view(decimal_text(vd)));
}
// A reported count above eight shows as it is; only eight ports have addresses.
template <std::size_t Port>
void port_address(const Source& source, FilledValue& value) {
  // A port beyond the count leaves the value unset. With a portCount of 2, items 245 and 246 get
  // an address and 247 to 252 do not; a count of 12 is held to 8, which keeps the index inside the
  // record.
  if (Port >= std::min<std::size_t>(source.props.controller.portCount, kMaxPorts)) return;
  // Two hex digits for each of the eight bytes and the terminator make 17 characters.
  char address[2 * kPortAddressBytes + 1];
  bytes_to_hex(std::span(source.props.controller.portAddress[Port], kPortAddressBytes), address);
  value.set_text(address);
}

// Value readers of the battery record. Without a battery every one but the type is "Unknown".
using BatteryReader = void (*)(const BatteryProps& battery, FilledValue& value);
template <BatteryReader Read>
void battery(const Source& source, FilledValue& value) {
  // Type 0 is tested here once for all wrapped readers. It is also what the record holds after the
  // execute step has cleared it, so a controller that did not answer shows "Unknown" too.
  if (source.props.battery.batteryType == 0) {
    value.set_text(kUnknown);
  } else {
    Read(source.props.battery, value);
  }
}
template <auto Field>
void battery_characters(const BatteryProps& battery, FilledValue& value) {
  value.set_text(fixed_field_text(battery.*Field));
}
template <auto Field>
void battery_decimal(const BatteryProps& battery, FilledValue& value) {
  value.set_text(decimal_text(battery.*Field));
}
void battery_type(const Source& source, FilledValue& value) {
  const std::uint32_t type = source.props.battery.batteryType;
  // Handles type 0 itself, as the row for this item is not wrapped. A type of 2 or more is a
  // battery of unknown kind, and its other items are still read.
  value.set_text(type == 0 ? "Missing" : type == 1 ? "Lithium Ion" : kUnknown);
}
void charge_status(const BatteryProps& battery, FilledValue& value) {
  value.set_text(word_of(kChargeStatusWords, battery.chargeStatus));
}
void battery_status(const BatteryProps& battery, FilledValue& value) {
  value.set_text(battery.batteryStatus == 0 ? "Normal" : "Faulty");
}
void replacement(const BatteryProps& battery, FilledValue& value) {
  value.set_text(word_of(kReplacementWords, battery.replacement));
}

// The items of a controller's record, in the order they print within their groups.
constexpr Fill kFillRows[] = {
    {9, rebuild_mode},
    {11, number<&ContrProps::spinUpDelay>},
    {12, number<&ContrProps::spinUpDriveCount>},
    {58, commercial_name},
    {13, characters<&ContrProps::partNumber>},
    {14, hex<&ContrProps::adapterId>},
    {64, number<&ContrProps::cacheMemoryMB>},
    {15, characters<&ContrProps::serialNumber>},
    {80, bios},
    {16, characters<&ContrProps::firmwareVersion>},
    {17, hex<&ContrProps::pciVendorId>},
    {18, number<&ContrProps::pdCount>},
    {20, number<&ContrProps::vdCount>},
    {19, number<&ContrProps::spareCount>},
    {39, stripe_sizes},
    {22, characters<&ContrProps::vendorId>},
    {25, boot_vd},
    {23, hex<&ContrProps::pciSubVendorId>},
    {24, hex<&ContrProps::pciSubDeviceId>},
    {44, battery_type},
    {82, battery<charge_status>},
    {10, battery<battery_status>},
    {83, battery<battery_characters<&BatteryProps::installDate>>},
    {208, battery<battery_characters<&BatteryProps::serialNumber>>},
    {81, battery<battery_characters<&BatteryProps::countryOfOrigin>>},
    {209, battery<battery_characters<&BatteryProps::productNumber>>},
    {211, battery<battery_characters<&BatteryProps::modelNumber>>},
    {49, battery<battery_decimal<&BatteryProps::timeToReplace>>},
    {70, battery<battery_decimal<&BatteryProps::lifeTime>>},
    {71, battery<battery_decimal<&BatteryProps::chargeRemaining>>},
    {72, battery<replacement>},
    {73, battery<battery_decimal<&BatteryProps::runTime>>},
    {74, battery<battery_decimal<&BatteryProps::capacity>>},
    {75, battery<battery_decimal<&BatteryProps::designVoltage>>},
    {76, battery<battery_decimal<&BatteryProps::minTemperature>>},
    {77, battery<battery_decimal<&BatteryProps::maxTemperature>>},
    {79, battery<battery_decimal<&BatteryProps::temperature>>},
    {78, battery<battery_decimal<&BatteryProps::voltage>>},
    {85, raid_levels},
    {86, number<&ContrProps::portCount>},
    {kFirstPortAddressId + 0, port_address<0>},
    {kFirstPortAddressId + 1, port_address<1>},
    {kFirstPortAddressId + 2, port_address<2>},
    {kFirstPortAddressId + 3, port_address<3>},
    {kFirstPortAddressId + 4, port_address<4>},
    {kFirstPortAddressId + 5, port_address<5>},
    {kFirstPortAddressId + 6, port_address<6>},
    {kFirstPortAddressId + 7, port_address<7>},
    {88, enable<&ContrProps::optionRom>},
    {89, enable<&ContrProps::optionRomUserInput>},
    {90, enable<&ContrProps::cacheMode>},
    {91, characters<&ContrProps::manufacturePlant>},
    {40, hex<&ContrProps::pciDeviceId>},
    {253, controller_id},
};
// The table must have 54 rows: 46 fixed ones and eight for ports. Adding or removing a row stops
// the build until the number here is changed as well.
static_assert(std::size(kFillRows) == 46 + kMaxPorts);

}  // namespace

void fillCtlrPropList(ResultRecordArray& records, std::span<const CtlrBatProps> props,
                      std::size_t index) {
  // An index outside either span is ignored, and the record keeps whatever it held.
  if (index >= records.size() || index >= props.size()) return;
  ResultRecord& record = records[index];
  // Starts the record's items afresh, so filling the same record again does not add to the earlier
  // items.
  record.itemCount = 0;
  // The controller id comes from the record and not from the combined record, so
  // begin_result_record has to run first.
  fill_items<ControllerSource>(record, PropertyTable::kController, kFillRows,
                               {props[index], record.controllerId});
}

void stripeSizeListText(std::uint16_t mask, std::span<char> text) {
  if (text.empty()) return;
  // Terminates the text before the loop, which writes nothing for a mask of 0.
  text[0] = '\0';
  std::size_t used = 0;
  for (unsigned bit = 0; bit < 16; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    // Only pieces after the first carry a comma. Mask 0x0070 has bits 4, 5 and 6: "16" brings used
    // to 2, ",32" to 5 and ",64" to 8.
    const int written =
        std::snprintf(text.data() + used, text.size() - used, used == 0 ? "%u" : ",%u", 1u << bit);
    // snprintf returns the length the piece needed, not what it stored. A sum that reaches the
    // buffer size means the piece and its terminator did not fit, and going on would move used
    // past the end.
    if (written < 0 || used + static_cast<std::size_t>(written) >= text.size()) break;
    used += static_cast<std::size_t>(written);
  }
}

void raidLevelListText(std::uint16_t mask, std::span<char> text) {
  const bool raid1 = (mask & 0x0002) != 0;
  const bool raid5 = (mask & 0x0004) != 0;
  // Mask 0x0006 has both bits and gives the joined text; 0x0004 alone gives "RAID 5", and a mask
  // with neither bit gives an empty text.
  copy_text(text, raid1 && raid5 ? "RAID 1,RAID 5" : raid1 ? "RAID 1" : raid5 ? "RAID 5" : "");
}
