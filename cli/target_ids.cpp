/*
 * Turns the id text of a command target into a number. check_target_id rejects empty text first,
 * then hands over to the checker for the target kind, and the caller's id is written only on
 * success. Controller and virtual disk faults also put the allowed range in gMessageBuffer, while
 * physical disk faults return just a code.
 */
#include "cli/target_ids.h"

#include <cstdio>
#include <cstring>

#include "cli/messages.h"
#include "cli/parsed_command.h"
#include "cli/text_helpers.h"

namespace {

StatusCode check_controller_id(const char* idText, std::int32_t& id) {
  std::uint32_t value = 0;
  if (!parse_decimal(idText, value) || value > kMaxControllerId) {
    std::snprintf(gMessageBuffer, sizeof gMessageBuffer, "Invalid Controller ID (should be 0-%d).",
                  static_cast<int>(kMaxControllerId));
    return fe::kInvalidControllerId;
  }
  id = static_cast<std::int32_t>(value);
  return fe::kSuccess;
}

// The id must not be the one that reads as "all disks" (0-65535 would be taken for '*' by every
// handler).
StatusCode check_physical_disk_id(const char* idText, std::int32_t& id) {
  std::uint32_t composite = 0;
  if (!parse_disk_id(idText, composite) || composite == static_cast<std::uint32_t>(kAllObjects)) {
    return fe::kInvalidTargetId;
  }
  // An enclosure of 32768 or more sets the top bit, so the stored id is negative; convert it back
  // to unsigned before splitting it.
  id = static_cast<std::int32_t>(composite);
  return fe::kSuccess;
}

StatusCode check_virtual_disk_id(const char* verb, const char* idText, std::int32_t& id) {
  // Tested before the number is read, so even a valid id such as 3 is refused for create.
  if (std::strcmp(verb, "create") == 0) return fe::kCreateNeedsStarId;
  std::uint32_t value = 0;
  if (!parse_decimal(idText, value) || value > kMaxVirtualDiskId) {
    std::snprintf(gMessageBuffer, sizeof gMessageBuffer,
                  "Invalid Virtual Disk ID (should be 0-%d).", static_cast<int>(kMaxVirtualDiskId));
    return fe::kInvalidVirtualDiskId;
  }
  id = static_cast<std::int32_t>(value);
  return fe::kSuccess;
}

}  // namespace

bool parse_disk_id(const char* text, std::uint32_t& id) {
  std::uint32_t enclosure = 0;
  std::uint32_t slot = 0;
  // split_composite_id accepts numbers wider than 16 bits. Without these limits 1-65536 would pack
  // to 0x10000 and read back as 1-0.
  if (!split_composite_id(text, enclosure, slot) || enclosure > 0xFFFF || slot > 0xFFFF) {
    return false;
  }
  id = (enclosure << 16) | slot;
  return true;
}

bool is_star_id(const char* idText) {
  return std::strcmp(idText, "'*'") == 0 || std::strcmp(idText, "*") == 0;
}

StatusCode check_target_id(std::int32_t targetKind, const char* verb, const char* idText,
                           std::int32_t& id) {
  if (*idText == '\0') {
    return targetKind == kTargetController ? fe::kControllerIdMissing : fe::kDeviceIdMissing;
  }
  switch (targetKind) {
    case kTargetController:
      return check_controller_id(idText, id);
    case kTargetPhysicalDisk:
      return check_physical_disk_id(idText, id);
    // Every kind other than controller and physical disk is checked as a virtual disk.
    default:
      return check_virtual_disk_id(verb, idText, id);
  }
}
