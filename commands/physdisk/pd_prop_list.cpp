#include "commands/physdisk/pd_prop_list.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "cli/property_tables.h"
#include "cli/text_helpers.h"
#include "commands/fixed_field.h"

namespace {

constexpr std::int32_t kLastActiveVdIndex = 63;
constexpr std::size_t kAddressBytes = 8;

struct Text {
  char chars[kResultValueSize] = {};
  operator std::string_view() const { return chars; }
};

Text text_of(std::string_view value) {
  Text text;
  copy_text(text.chars, value);
  return text;
}

Text hex_of(const std::uint8_t* bytes) {
  Text text;
  bytes_to_hex(std::span(bytes, kAddressBytes), text.chars);
  return text;
}

// The word of a code; a code without one shows no item.
template <std::size_t N>
std::optional<Text> word_of(const char* const (&words)[N], std::uint32_t code) {
  if (code >= N) return std::nullopt;
  return text_of(words[code]);
}

constexpr const char* kMediaWords[] = {"SSD", "HDD"};
constexpr const char* kFormFactorWords[] = {"Not Reported", "5.25", "3.5",
                                            "2.5",          "1.8",  "Less Than 1.8"};
constexpr const char* kStateWords[] = {"Active", "Failed", "RW-Protected", "Missing"};
constexpr const char* kLinkSpeedWords[] = {"Unknown", "1.5", "3.0", "6.0"};

std::optional<Text> interface_text(const kad::PdProps& d) {
  switch (d.interfaceType) {
    case 0:
    case 2:
      return text_of("SAS");
    case 1:
      return text_of("SATA");
    default:
      return text_of("Unknown");
  }
}

std::optional<Text> configuration_text(const kad::PdProps& d) {
  if (d.rebuildCandidate == 1) return text_of("Rebuild Candidate");
  if (d.vdIndex >= 0 && d.vdIndex <= kLastActiveVdIndex) return text_of("Part of Virtual Disk");
  if (d.hotSpare == 1) return text_of("Global Spare");
  if (d.vdIndex > kLastActiveVdIndex) return text_of("Part of Inactive Virtual Disk");
  return text_of("Not In Use");
}

std::optional<Text> disk_id_text(const kad::PdProps& d) {
  Text text;
  format_composite_id(d.compositePdId, text.chars);
  return text;
}

std::optional<Text> vd_id_text(const kad::PdProps& d) {
  if (d.vdIndex < 0 || d.vdIndex > kLastActiveVdIndex) return text_of("None");
  Text text;
  std::snprintf(text.chars, sizeof text.chars, "%d", d.vdIndex);
  return text;
}

// One row of the display: the item's property id and group, and its value (a text, or no item).
struct PdPropRow {
  std::uint8_t propertyId;
  std::uint8_t groupCode;
  std::optional<Text> (*value)(const kad::PdProps&);
};

constexpr std::uint8_t kAsset = kGroupCodeAsset;
constexpr std::uint8_t kOperational = kGroupCodeOperational;
constexpr std::uint8_t kPort = kGroupCodePort;

// Every row after the size, in display order.
constexpr PdPropRow kPdPropRows[] = {
    {236, kAsset, interface_text},
    {28, kAsset, [](const kad::PdProps& d) { return word_of(kMediaWords, d.mediaType); }},
    {17, kAsset,
     [](const kad::PdProps& d) { return std::optional(text_of(fixed_field_text(d.vendorId))); }},
    {21, kAsset,
     [](const kad::PdProps& d) { return std::optional(text_of(fixed_field_text(d.productId))); }},
    {66, kAsset,
     [](const kad::PdProps& d) { return std::optional(text_of(fixed_field_text(d.productId))); }},
    {15, kAsset,
     [](const kad::PdProps& d) {
       return std::optional(text_of(fixed_field_text(d.serialNumber)));
     }},
    {16, kAsset,
     [](const kad::PdProps& d) {
       return std::optional(text_of(fixed_field_text(d.productRevision)));
     }},
    {33, kAsset, [](const kad::PdProps& d) { return std::optional(hex_of(d.wwn)); }},
    {52, kAsset, [](const kad::PdProps& d) { return word_of(kFormFactorWords, d.formFactor); }},
    {233, kOperational, [](const kad::PdProps& d) { return word_of(kStateWords, d.pdState); }},
    {30, kOperational, configuration_text},
    {94, kOperational, disk_id_text},
    {228, kOperational, vd_id_text},
    {95, kOperational,
     [](const kad::PdProps& d) {
       return std::optional(text_of(d.locateStatus != 0 ? "On" : "Off"));
     }},
    {241, kOperational, [](const kad::PdProps&) { return std::optional(text_of("N/A")); }},
    {242, kOperational, [](const kad::PdProps&) { return std::optional(text_of("N/A")); }},
    {61, kPort, [](const kad::PdProps& d) { return word_of(kLinkSpeedWords, d.linkSpeed); }},
    {34, kPort, [](const kad::PdProps& d) { return std::optional(hex_of(d.sasAddress[0])); }},
};

}  // namespace

void fillPdPropList(ResultRecord& record, const kad::PdProps& disk) {
  record.itemCount = 0;
  add_number_item(record, 35, kAsset, disk.sizeGB);
  for (const PdPropRow& row : kPdPropRows) {
    if (const std::optional<Text> value = row.value(disk))
      add_text_item(record, row.propertyId, row.groupCode, *value);
  }
}
