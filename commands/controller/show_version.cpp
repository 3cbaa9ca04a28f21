// showversion: the program's version and, per controller, the firmware, BIOS, driver and UEFI
// driver versions; without a library session (verb "showversion_nc") the program's version alone.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "cli/property_selection.h"
#include "cli/properties/property_registry.h"
#include "platform/function_trace.h"
#include "cli/version_items.h"
#include "commands/controller/controller_verbs.h"
#include "commands/controller_list.h"
#include "commands/fixed_field.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "platform/log.h"

namespace {

#pragma pack(push, 1)
// What the execute step keeps per controller for the format step.
struct VersionInfoEntry {
  kad::DriverVersionRecord driver;  // bytes 4 to 7: the driver version, little-endian
  char firmware[4];
  char bios[16];
  std::uint8_t uefi[4];
};
#pragma pack(pop)
// The offsets follow from the packed sizes: 40 bytes of driver record, then 4, 16 and 4 make 64.
static_assert(offsetof(VersionInfoEntry, firmware) == 40);
static_assert(offsetof(VersionInfoEntry, bios) == 44);
static_assert(offsetof(VersionInfoEntry, uefi) == 60);
static_assert(sizeof(VersionInfoEntry) == 64);

// One entry for every controller a list can hold.
VersionInfoEntry gVersionInfo[kad::kMaxControllers];

std::uint32_t driver_version(const kad::DriverVersionRecord& record) {
  const std::uint8_t* bytes = record.driverVersion + 4;
  // Each byte is widened before shifting, so a top byte of 128 or more does not land in the sign
  // bit of an int. Bytes 4, 3, 2, 1 give 0x01020304.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Reads the properties first and then the driver version; either failure is returned, and
// executeShowVersion then stops. The entry may be partly filled by that time.
StatusCode read_versions(std::uint8_t ctlrId, VersionInfoEntry& entry) {
  kad::CtlrIdRequest request{ctlrId};
  kad::ContrProps props{};
  StatusCode code = call_library(kad::kApiGetContrProps, &request, &props);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "KadLib failed to Get controller properties. Return code:%d\n", code);
    return code;
  }
  // Copies the first four firmware characters without a terminator; the entry's field has no room
  // for one.
  std::memcpy(entry.firmware, props.firmwareVersion, sizeof entry.firmware);
  std::snprintf(entry.bios, sizeof entry.bios, "%.2d.%.2d.%.2d", props.biosVersion[0],
                props.biosVersion[1], props.biosVersion[2]);
  std::memcpy(entry.uefi, props.uefiVersion, sizeof entry.uefi);
  code = call_library(kad::kApiGetDriverVersion, &request, &entry.driver);
  if (code != fe::kSuccess) {
    LogMessage(2, "KadLib failed to Get driver version. Return code:%d\n", code);
  }
  return code;
}

void add_version_items(ResultRecord& record, const VersionInfoEntry& entry) {
  char text[kResultValueSize];
  add_text_item(record, kVersionItemCli, kGroupCodeAsset, kCliVersionText);
  std::snprintf(text, sizeof text, "%c%c%c%c", entry.firmware[0], entry.firmware[1],
                entry.firmware[2], entry.firmware[3]);
  add_text_item(record, kVersionItemFirmware, kGroupCodeAsset, text);
  const std::uint32_t driver = driver_version(entry.driver);
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(driver >> 24),
                static_cast<int>((driver >> 16) & 0xFF), static_cast<int>((driver >> 8) & 0xFF),
                static_cast<int>(driver & 0xFF));
  add_text_item(record, kVersionItemDriver, kGroupCodeAsset, text);
  add_text_item(record, kVersionItemBios, kGroupCodeAsset, fixed_field_text(entry.bios));
  add_text_item(
      record, kVersionItemUefi, kGroupCodeAsset,
      entry.uefi[0] == 0 ? std::string_view("Not Available") : fixed_field_text(entry.uefi));
}

}  // namespace

StatusCode executeShowVersion(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("executeShowVersion");
  // The session opened but no controller is listed (none found, or the one named is missing):
  // what is left to show is the program's own version.
  if (gControllerList == nullptr) return executeShowCliVersion(command, records);

  // A library that cannot report its version ends the command before any controller is read.
  std::uint32_t none = 0;
  kad::LibVersion library{};
  StatusCode code = call_library(kad::kApiGetVersion, &none, &library);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "KadLib failed to Get version info. Return code:%d\n", code);
    return code;
  }
  // The array outlives a run, so it is cleared before being filled again.
  std::memset(gVersionInfo, 0, sizeof gVersionInfo);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    code = read_versions(controllers[i], gVersionInfo[i]);
    // Unlike in executeCtlrCmdShow, the first controller that fails ends the command, even if
    // earlier ones were read.
    if (code != fe::kSuccess) return code;
  }
  return fe::kSuccess;
}

// Entry i belongs to listed controller i, so the list must still be the one executeShowVersion
// walked.
StatusCode formatShowVersion(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatShowVersion");
  const std::span<const std::uint8_t> controllers = listed_controllers();
  bool anyPassed = false;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    begin_result_record(records[i], kFormatVersions, kObjectController, controllers[i]);
    add_version_items(records[i], gVersionInfo[i]);
    if (apply_property_selection(command, records, i) == fe::kSuccess) anyPassed = true;
  }
  // Whatever status the property selection gave, the caller sees a filter mismatch when no record
  // passed.
  if (!anyPassed) return fe::kFilterValueMismatch;
  return hand_to_printers(command, records, controllers.size());
}

StatusCode executeShowCliVersion(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeShowCliVersion");
  // The verb changes to the form without a library session: with no controller list,
  // formatShowVersion would loop over nothing and report a filter mismatch, while
  // formatShowCliVersion needs no list.
  std::snprintf(command.verb, sizeof command.verb, "%s", "showversion_nc");
  return fe::kSuccess;
}

StatusCode formatShowCliVersion(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatShowCliVersion");
  begin_result_record(records[0], kFormatVersions, kObjectController, 0);
  add_text_item(records[0], kVersionItemCli, kGroupCodeAsset, kCliVersionText);
  if (apply_property_selection(command, records, 0) != fe::kSuccess)
    return fe::kFilterValueMismatch;
  return hand_to_printers(command, records, 1);
}
