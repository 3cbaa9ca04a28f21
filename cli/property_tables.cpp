/*
 * Holds the names that a display command accepts and maps them to the ids found in result items. A
 * command is resolved in steps: property_table_for picks the table, property_rows returns its rows
 * and find_property searches them by name. The id in the row found is what the command keeps, and
 * group_code_of later tells whether it stands for a whole group. The tables are constant and share
 * no mutable state.
 */
#include "cli/property_tables.h"

#include <cstring>

#include "cli/parsed_command.h"

namespace {

// The type matters when a filter is added: with kNum, add_filter refuses a value that is not a
// number before it looks at the rule. kText and kAny skip that check.
constexpr std::uint8_t kNum = kPropertyTypeNumber;
constexpr std::uint8_t kText = kPropertyTypeText;
constexpr std::uint8_t kAny = kPropertyTypeUnspecified;

// The group id fills both columns, so a group name passes through the same lookup as a property
// name and yields, for example, 201 for "_asset".
constexpr PropertyRow group_row(const char* name, std::uint8_t group) {
  return {name, group, group, kAny, ""};
}
// find_property stops at this row, so rows placed after it would not be found.
constexpr PropertyRow kEndRow = {kEndRowName, 0, kEndRowId, kAny, ""};

// Names are in lower case because the lookup lower-cases what the user typed and then compares
// exactly; a capital letter here would make a row unreachable. Ids must differ within a table,
// since select_property takes a repeated id for a duplicate name. They must also equal the ids
// that the format step stores in the items, or the selection finds nothing.
constexpr PropertyRow kControllerRows[] = {
    {"rebuildmode", kGroupCapability, 9, kText, "V|auto|manual|"},
    {"spinupdelay", kGroupCapability, 11, kNum, "R|0-254|"},
    {"spinupphysicaldiskcount", kGroupCapability, 12, kNum, "R|0-240|"},
    {"commercialname", kGroupAsset, 58, kText, ""},
    {"partnumber", kGroupAsset, 13, kText, ""},
    {"slotnumber", kGroupOperational, 14, kText, ""},
    {"cachememory", kGroupAsset, 64, kNum, ""},
    {"serialnumber", kGroupAsset, 15, kText, ""},
    {"bios", kGroupAsset, 80, kText, ""},
    {"firmware", kGroupAsset, 16, kText, ""},
    {"vendorid", kGroupAsset, 17, kText, ""},
    {"virtualdiskcount", kGroupOperational, 20, kNum, "R|0-7|"},
    {"sparecount", kGroupOperational, 19, kNum, "R|0-240|"},
    {"supportedstripesize", kGroupCapability, 39, kText, ""},
    {"manufacturer", kGroupAsset, 22, kText, ""},
    {"bootvirtualdisk", kGroupOperational, 25, kText, ""},
    {"subsystemvendorid", kGroupAsset, 23, kAny, ""},
    {"subsystemdeviceid", kGroupAsset, 24, kAny, ""},
    {"chargestatus", kGroupBattery, 82, kText, "V|unknown1|fully charged|low|critical|charging|"},
    {"batterystatus", kGroupBattery, 10, kText, "V|normal|faulty|"},
    {"installdate", kGroupBattery, 83, kAny, ""},
    {"batteryserialnumber", kGroupBattery, 208, kText, ""},
    {"countryoforigin", kGroupBattery, 81, kText, ""},
    {"batteryproductnumber", kGroupBattery, 209, kText, ""},
    {"batterymodelnumber", kGroupBattery, 211, kText, ""},
    {"timetoreplace", kGroupBattery, 49, kAny, ""},
    {"batterylifetime", kGroupBattery, 70, kAny, ""},
    {"chargeremaining", kGroupBattery, 71, kNum, ""},
    {"batteryreplacement", kGroupBattery, 72, kText,
     "V|not required|failed immediate replacement required|deferred replacement needed|"},
    {"batteryruntime", kGroupBattery, 73, kAny, ""},
    {"batterycapacity", kGroupBattery, 74, kNum, ""},
    {"batterydesignvoltage", kGroupBattery, 75, kNum, ""},
    {"batterymintemperature", kGroupBattery, 76, kNum, ""},
    {"batterymaxtemperature", kGroupBattery, 77, kNum, ""},
    {"batteryvoltage", kGroupBattery, 78, kNum, ""},
    {"batterytemperature", kGroupBattery, 79, kNum, ""},
    {"batterytype", kGroupBattery, 44, kText, "V|missing|lithium ion|"},
    {"physicaldiskcount", kGroupOperational, 18, kNum, "R|0-239|"},
    {"supportedraidlevel", kGroupCapability, 85, kText, ""},
    {"portcount", kGroupOperational, 86, kNum, "R|1-8|"},
    {"portaddress0", kGroupOperational, 245, kText, ""},
    {"portaddress1", kGroupOperational, 246, kText, ""},
    {"portaddress2", kGroupOperational, 247, kText, ""},
    {"portaddress3", kGroupOperational, 248, kText, ""},
    {"portaddress4", kGroupOperational, 249, kText, ""},
    {"portaddress5", kGroupOperational, 250, kText, ""},
    {"portaddress6", kGroupOperational, 251, kText, ""},
    {"portaddress7", kGroupOperational, 252, kText, ""},
    {"optionrom", kGroupOperational, 88, kText, "V|enable|disable|"},
    {"inputoptionrom", kGroupOperational, 89, kText, "V|enable|disable|"},
    {"manufactureplant", kGroupAsset, 91, kAny, ""},
    {"cachemode", kGroupOperational, 90, kText, "V|enable|disable|"},
    {"deviceid", kGroupAsset, 40, kText, ""},
    {"controllerid", kGroupOperational, 253, kNum, ""},
    group_row("_asset", kGroupAsset),
    group_row("_operational", kGroupOperational),
    group_row("_capability", kGroupCapability),
    group_row("_battery", kGroupBattery),
    kEndRow,
};

// The same name can have another id in another table: "status" is 233 here, 93 for virtual disks
// and 3 for tasks. The reverse occurs too, as "version" here and "firmware" for controllers are
// both 16.
constexpr PropertyRow kPhysicalDiskRows[] = {
    {"formfactor", kGroupAsset, 52, kText, "V|not reported|5.25|3.5|2.5|1.8|less than 1.8|"},
    {"interface", kGroupAsset, 236, kText, "V|sas|sata|"},
    {"type", kGroupAsset, 28, kText, "V|ssd|hdd|"},
    {"vendor", kGroupAsset, 17, kText, ""},
    {"model", kGroupAsset, 21, kText, ""},
    {"productname", kGroupAsset, 66, kText, ""},
    {"serialnumber", kGroupAsset, 15, kText, ""},
    {"version", kGroupAsset, 16, kText, ""},
    {"wwn", kGroupAsset, 33, kText, ""},
    {"transferspeed", kGroupPort, 61, kText, "V|unknown|1.5|3.0|6.0|"},
    {"virtualdiskid", kGroupOperational, 228, kText, ""},
    {"sasaddress", kGroupPort, 34, kText, ""},
    {"size", kGroupAsset, 35, kNum, ""},
    {"status", kGroupOperational, 233, kText, "V|active|failed|read-write protected|"},
    {"physicaldiskid", kGroupOperational, 94, kText, ""},
    {"locatephysicaldiskstatus", kGroupOperational, 95, kNum, "V|off|on|"},
    {"smarterrorflag", kGroupOperational, 241, kText, "V|n/a|"},
    {"smarterrorcount", kGroupOperational, 242, kText, "V|n/a|"},
    {"configured", kGroupOperational, 30, kText,
     "V|part of virtual disk|global spare|not in use|part of inactive virtual disk|rebuild "
     "candidate|"},
    group_row("_asset", kGroupAsset),
    group_row("_operational", kGroupOperational),
    group_row("_port", kGroupPort),
    kEndRow,
};

// "size" is text here but a number for physical disks, so a filter value such as "10gb" is refused
// there and accepted here. The only group name is "_operational"; "_asset" gives
// fe::kInvalidPropertyName.
constexpr PropertyRow kVirtualDiskRows[] = {
    {"status", kGroupOperational, 93, kText, "V|optimal|degraded|rebuilding|failed|"},
    {"size", kGroupOperational, 35, kText, ""},
    {"vdiskid", kGroupOperational, 228, kNum, ""},
    {"vdname", kGroupOperational, 57, kText, ""},
    {"raidlevel", kGroupOperational, 37, kNum, "V|1|5|"},
    {"stripesize", kGroupOperational, 39, kNum, ""},
    {"spareprotected", kGroupOperational, 38, kText, "V|yes|no|"},
    {"bootvirtualdisk", kGroupOperational, 96, kText, "V|yes|no|"},
    {"physicaldisklist", kGroupOperational, 243, kText, ""},
    {"configured", kGroupOperational, 30, kText, "V|configured|partially configured|"},
    group_row("_operational", kGroupOperational),
    kEndRow,
};

// "_asset" reaches the driver, UEFI, BIOS and firmware rows. "application" and "kadlibversion"
// belong to the operational group, which has no row here, so they can be asked for only by their
// own names.
constexpr PropertyRow kVersionRows[] = {
    {"application", kGroupOperational, 225, kText, ""},
    {"kadlibversion", kGroupOperational, 226, kText, ""},
    {"driver", kGroupAsset, 227, kText, ""},
    {"uefi", kGroupAsset, 231, kText, ""},
    {"bios", kGroupAsset, 80, kText, ""},
    {"firmware", kGroupAsset, 16, kText, ""},
    group_row("_asset", kGroupAsset),
    kEndRow,
};

// Tasks have no groups: the rows carry kNoGroup and there is no group row, so a name such as
// "_asset" is refused.
constexpr PropertyRow kTaskRows[] = {
    {"taskname", kNoGroup, 2, kText, "EV|resync=243|rebuild=246|"},
    {"status", kNoGroup, 3, kText,
     "EV|completed=0|in-progress=1|not attempted=2|failed=3|insufficient data moved=4|cancelled=5"},
    {"progress", kNoGroup, 4, kNum, ""},
    {"virtualdiskid", kNoGroup, 228, kNum, ""},
    kEndRow,
};

}  // namespace

// The spans refer to arrays that live as long as the program, so callers may keep pointers to
// rows, as find_named_property does. A value outside the enumerators falls through to the
// controller table.
std::span<const PropertyRow> property_rows(PropertyTable table) {
  switch (table) {
    case PropertyTable::kPhysicalDisk:
      return kPhysicalDiskRows;
    case PropertyTable::kVirtualDisk:
      return kVirtualDiskRows;
    case PropertyTable::kVersion:
      return kVersionRows;
    case PropertyTable::kTask:
      return kTaskRows;
    case PropertyTable::kController:
      break;
  }
  return kControllerRows;
}

// The target kind is tested before the verb, so "showtask" on a virtual disk target uses the
// virtual disk table. The verb has to match in exact case, and any other verb leads to the
// controller table.
PropertyTable property_table_for(std::int32_t targetKind, const char* verb) {
  if (targetKind == kTargetPhysicalDisk) return PropertyTable::kPhysicalDisk;
  if (targetKind == kTargetVirtualDisk) return PropertyTable::kVirtualDisk;
  if (std::strcmp(verb, "showtask") == 0) return PropertyTable::kTask;
  if (std::strcmp(verb, "showversion") == 0) return PropertyTable::kVersion;
  return PropertyTable::kController;
}

// The comparison is case-sensitive, so callers lower-case the name first. On failure index keeps
// its old value and must not be used.
StatusCode find_property(std::span<const PropertyRow> rows, const char* name, std::size_t& index) {
  for (std::size_t i = 0; i < rows.size() && std::strcmp(rows[i].name, kEndRowName) != 0; ++i) {
    if (std::strcmp(rows[i].name, name) == 0) {
      index = i;
      return fe::kSuccess;
    }
  }
  return fe::kInvalidPropertyName;
}

// Tests against kNotAGroup and not against zero, because 0 is the code of the asset group: id 201
// has code 0 and is a group.
bool is_group_id(std::uint32_t propertyId) { return group_code_of(propertyId) != kNotAGroup; }

std::uint8_t group_code_of(std::uint32_t propertyId) {
  if (propertyId <= kGroupCodeElements) return static_cast<std::uint8_t>(propertyId);
  // The subtraction relies on group ids and group codes being numbered in the same order: 201
  // gives 0, 204 gives 3 and 206 gives 5, while 200 and 207 give kNotAGroup.
  if (propertyId >= kGroupAsset && propertyId <= kGroupElements) {
    return static_cast<std::uint8_t>(propertyId - kGroupAsset);
  }
  return kNotAGroup;
}
