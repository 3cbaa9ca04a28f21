#include "commands/controller/ctlr_prop_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/property_tables.h"
#include "cli/text_helpers.h"
#include "commands/fixed_field.h"

namespace {

constexpr std::uint8_t kAsset = kGroupCodeAsset;
constexpr std::uint8_t kBattery = kGroupCodeBattery;
constexpr std::uint8_t kCapability = kGroupCodeCapability;
constexpr std::uint8_t kOperational = kGroupCodeOperational;

// The port address items are 245 to 252; the record has room for eight ports.
constexpr std::uint8_t kFirstPortAddressId = 245;
constexpr std::size_t kMaxPorts = 8;
constexpr std::size_t kPortAddressBytes = 8;
constexpr std::uint8_t kNoBootVd = 255;

// Whatever the controller reports, it is shown under this name.
constexpr char kCommercialName[] = "Kestavone Q7730";
constexpr char kUnknown[] = "Unknown";

// Short texts built with a constant format.
struct Text {
  char chars[kResultValueSize];
  operator std::string_view() const { return chars; }
};

Text hex_text(std::uint32_t value) {
  Text text;
  std::snprintf(text.chars, sizeof text.chars, "0x%X", value);
  return text;
}

Text decimal_text(std::uint32_t value) {
  Text text;
  std::snprintf(text.chars, sizeof text.chars, "%u", value);
  return text;
}

Text bios_text(const std::uint8_t (&bios)[4]) {
  Text text;
  std::snprintf(text.chars, sizeof text.chars, "%.2d.%.2d.%.2d", bios[0], bios[1], bios[2]);
  return text;
}

const char* enable_text(std::uint32_t value) { return value == 1 ? "Enable" : "Disable"; }

template <std::size_t N>
const char* word_of(const char* const (&words)[N], std::uint32_t code) {
  return code < N ? words[code] : kUnknown;
}

constexpr const char* kChargeStatusWords[] = {"Fully Charged", "Low", "Critical", "Charging"};
constexpr const char* kReplacementWords[] = {
    "Not Required", "Failed Immediate Replacement Required", "Deferred Replacement Needed"};

// The battery items; without a battery every one but the type is "Unknown", without a unit.
void add_battery_items(ResultRecord& record, const kad::BatteryProps& battery) {
  const bool present = battery.batteryType != 0;
  const auto add = [&](std::uint8_t id, std::string_view value) {
    add_text_item(record, id, kBattery, present ? value : kUnknown);
  };
  const char* type = battery.batteryType == 0   ? "Missing"
                     : battery.batteryType == 1 ? "Lithium Ion"
                                                : kUnknown;
  add_text_item(record, 44, kBattery, type);
  add(82, word_of(kChargeStatusWords, battery.chargeStatus));
  add(10, battery.batteryStatus == 0 ? "Normal" : "Faulty");
  add(83, fixed_field_text(battery.installDate));
  add(208, fixed_field_text(battery.serialNumber));
  add(81, fixed_field_text(battery.countryOfOrigin));
  add(209, fixed_field_text(battery.productNumber));
  add(211, fixed_field_text(battery.modelNumber));
  add(49, decimal_text(battery.timeToReplace));
  add(70, decimal_text(battery.lifeTime));
  add(71, decimal_text(battery.chargeRemaining));
  add(72, word_of(kReplacementWords, battery.replacement));
  add(73, decimal_text(battery.runTime));
  add(74, decimal_text(battery.capacity));
  add(75, decimal_text(battery.designVoltage));
  add(76, decimal_text(battery.minTemperature));
  add(77, decimal_text(battery.maxTemperature));
  add(79, decimal_text(battery.temperature));
  add(78, decimal_text(battery.voltage));
}

void add_port_items(ResultRecord& record, const kad::ContrProps& controller) {
  add_number_item(record, 86, kOperational, controller.portCount);
  // A reported count above eight shows as it is; only eight ports have addresses.
  const std::size_t ports = std::min<std::size_t>(controller.portCount, kMaxPorts);
  for (std::size_t n = 0; n < ports; ++n) {
    char address[2 * kPortAddressBytes + 1];
    bytes_to_hex(std::span(controller.portAddress[n], kPortAddressBytes), address);
    add_text_item(record, static_cast<std::uint8_t>(kFirstPortAddressId + n), kOperational,
                  address);
  }
}

}  // namespace

void fillCtlrPropList(ResultRecordArray& records, std::span<const CtlrBatProps> props,
                      std::size_t index) {
  if (index >= records.size() || index >= props.size()) return;
  ResultRecord& record = records[index];
  const kad::ContrProps& controller = props[index].controller;
  record.itemCount = 0;

  char stripeSizes[kResultValueSize];
  stripeSizeListText(controller.stripeSizeMask, stripeSizes);
  char raidLevels[kResultValueSize];
  raidLevelListText(controller.raidLevelMask, raidLevels);

  add_text_item(record, 9, kCapability, controller.rebuildMode == 1 ? "Auto" : "Manual");
  add_number_item(record, 11, kCapability, controller.spinUpDelay);
  add_number_item(record, 12, kCapability, controller.spinUpDriveCount);
  add_text_item(record, 58, kAsset, kCommercialName);
  add_text_item(record, 13, kAsset, fixed_field_text(controller.partNumber));
  add_text_item(record, 14, kOperational, hex_text(controller.adapterId));
  add_number_item(record, 64, kAsset, controller.cacheMemoryMB);
  add_text_item(record, 15, kAsset, fixed_field_text(controller.serialNumber));
  add_text_item(record, 80, kAsset, bios_text(controller.biosVersion));
  add_text_item(record, 16, kAsset, fixed_field_text(controller.firmwareVersion));
  add_text_item(record, 17, kAsset, hex_text(controller.pciVendorId));
  add_number_item(record, 18, kOperational, controller.pdCount);
  add_number_item(record, 20, kOperational, controller.vdCount);
  add_number_item(record, 19, kOperational, controller.spareCount);
  add_text_item(record, 39, kCapability, stripeSizes);
  add_text_item(record, 22, kAsset, fixed_field_text(controller.vendorId));
  add_text_item(record, 25, kOperational,
                controller.bootVdId == kNoBootVd
                    ? std::string_view("None")
                    : std::string_view(decimal_text(controller.bootVdId)));
  add_text_item(record, 23, kAsset, hex_text(controller.pciSubVendorId));
  add_text_item(record, 24, kAsset, hex_text(controller.pciSubDeviceId));
  add_battery_items(record, props[index].battery);
  add_text_item(record, 85, kCapability, raidLevels);
  add_port_items(record, controller);
  add_text_item(record, 88, kOperational, enable_text(controller.optionRom));
  add_text_item(record, 89, kOperational, enable_text(controller.optionRomUserInput));
  add_text_item(record, 90, kOperational, enable_text(controller.cacheMode));
  add_text_item(record, 91, kAsset, fixed_field_text(controller.manufacturePlant));
  add_text_item(record, 40, kAsset, hex_text(controller.pciDeviceId));
  add_number_item(record, 253, kOperational, record.controllerId);
}

void stripeSizeListText(std::uint16_t mask, std::span<char> text) {
  if (text.empty()) return;
  text[0] = '\0';
  std::size_t used = 0;
  for (unsigned bit = 0; bit < 16; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    const int written =
        std::snprintf(text.data() + used, text.size() - used, used == 0 ? "%u" : ",%u", 1u << bit);
    if (written < 0 || used + static_cast<std::size_t>(written) >= text.size()) break;
    used += static_cast<std::size_t>(written);
  }
}

void raidLevelListText(std::uint16_t mask, std::span<char> text) {
  const bool raid1 = (mask & 0x0002) != 0;
  const bool raid5 = (mask & 0x0004) != 0;
  copy_text(text, raid1 && raid5 ? "RAID 1,RAID 5" : raid1 ? "RAID 1" : raid5 ? "RAID 5" : "");
}
