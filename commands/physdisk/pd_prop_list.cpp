#include "commands/physdisk/pd_prop_list.h"

#include <cstdio>

#include "cli/text_helpers.h"
#include "commands/fixed_field.h"
#include "commands/property_fill.h"

namespace {

using kad::PdProps;
using Fill = FillRow<PdProps>;

constexpr std::int32_t kLastActiveVdIndex = 63;
constexpr std::size_t kAddressBytes = 8;

// The word of a code; a code without one adds no item.
template <std::size_t N>
void word_of(const char* const (&words)[N], std::uint32_t code, FilledValue& value) {
  if (code < N) value.set_text(words[code]);
}

constexpr const char* kMediaWords[] = {"SSD", "HDD"};
constexpr const char* kFormFactorWords[] = {"Not Reported", "5.25", "3.5",
                                            "2.5",          "1.8",  "Less Than 1.8"};
constexpr const char* kStateWords[] = {"Active", "Failed", "RW-Protected", "Missing"};
constexpr const char* kLinkSpeedWords[] = {"Unknown", "1.5", "3.0", "6.0"};

template <auto Field>
void characters(const PdProps& d, FilledValue& value) {
  value.set_text(fixed_field_text(d.*Field));
}

void hex_of(const std::uint8_t* bytes, FilledValue& value) {
  char text[2 * kAddressBytes + 1];
  bytes_to_hex(std::span(bytes, kAddressBytes), text);
  value.set_text(text);
}

void size(const PdProps& d, FilledValue& value) { value.set_number(d.sizeGB); }
void wwn(const PdProps& d, FilledValue& value) { hex_of(d.wwn, value); }
void sas_address(const PdProps& d, FilledValue& value) { hex_of(d.sasAddress[0], value); }
void media(const PdProps& d, FilledValue& value) { word_of(kMediaWords, d.mediaType, value); }
void state(const PdProps& d, FilledValue& value) { word_of(kStateWords, d.pdState, value); }
void link_speed(const PdProps& d, FilledValue& value) {
  word_of(kLinkSpeedWords, d.linkSpeed, value);
}
void form_factor(const PdProps& d, FilledValue& value) {
  word_of(kFormFactorWords, d.formFactor, value);
}
void locate(const PdProps& d, FilledValue& value) {
  value.set_text(d.locateStatus != 0 ? "On" : "Off");
}
void not_available(const PdProps&, FilledValue& value) { value.set_text("N/A"); }

void interface(const PdProps& d, FilledValue& value) {
  switch (d.interfaceType) {
    case 0:
    case 2:
      value.set_text("SAS");
      break;
    case 1:
      value.set_text("SATA");
      break;
    default:
      value.set_text("Unknown");
      break;
  }
}

// The first that holds wins: a rebuild candidate before membership, membership before a spare.
void configuration(const PdProps& d, FilledValue& value) {
  if (d.rebuildCandidate == 1) {
    value.set_text("Rebuild Candidate");
  } else if (d.vdIndex >= 0 && d.vdIndex <= kLastActiveVdIndex) {
    value.set_text("Part of Virtual Disk");
  } else if (d.hotSpare == 1) {
    value.set_text("Global Spare");
  } else if (d.vdIndex > kLastActiveVdIndex) {
    value.set_text("Part of Inactive Virtual Disk");
  } else {
    value.set_text("Not In Use");
  }
}

void disk_id(const PdProps& d, FilledValue& value) {
  char text[kResultValueSize];
  format_composite_id(d.compositePdId, text);
  value.set_text(text);
}

void vd_id(const PdProps& d, FilledValue& value) {
  if (d.vdIndex < 0 || d.vdIndex > kLastActiveVdIndex) {
    value.set_text("None");
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", d.vdIndex);
  value.set_text(text);
}

// The items of a disk's record, in the order they print within their groups.
constexpr Fill kFillRows[] = {
    {35, size},
    {236, interface},
    {28, media},
    {17, characters<&PdProps::vendorId>},
    {21, characters<&PdProps::productId>},
    {66, characters<&PdProps::productId>},
    {15, characters<&PdProps::serialNumber>},
    {16, characters<&PdProps::productRevision>},
    {33, wwn},
    {52, form_factor},
    {233, state},
    {30, configuration},
    {94, disk_id},
    {228, vd_id},
    {95, locate},
    {241, not_available},
    {242, not_available},
    {61, link_speed},
    {34, sas_address},
};
static_assert(std::size(kFillRows) == 19);

}  // namespace

void fillPdPropList(ResultRecord& record, const kad::PdProps& disk) {
  record.itemCount = 0;
  fill_items<PdProps>(record, PropertyTable::kPhysicalDisk, kFillRows, disk);
}
