#include "cli/properties/property_registry.h"

#include <cstring>

#include "cli/parsed_command.h"

namespace {

using Registry = std::span<const PropertyRow>;

// Built on first use: the registries' rows are constants of other files.
std::span<const Registry> registries(PropertyTable table) {
  static const Registry kController[] = {controller_properties(), battery_properties()};
  static const Registry kPhysicalDisk[] = {physical_disk_properties()};
  static const Registry kVirtualDisk[] = {virtual_disk_properties()};
  static const Registry kVersion[] = {version_properties()};
  static const Registry kTask[] = {task_properties()};
  switch (table) {
    case PropertyTable::kPhysicalDisk:
      return kPhysicalDisk;
    case PropertyTable::kVirtualDisk:
      return kVirtualDisk;
    case PropertyTable::kVersion:
      return kVersion;
    case PropertyTable::kTask:
      return kTask;
    case PropertyTable::kController:
      break;
  }
  return kController;
}

}  // namespace

PropertyTable property_table_for(std::int32_t targetKind, const char* verb) {
  if (targetKind == kTargetPhysicalDisk) return PropertyTable::kPhysicalDisk;
  if (targetKind == kTargetVirtualDisk) return PropertyTable::kVirtualDisk;
  if (std::strcmp(verb, "showtask") == 0) return PropertyTable::kTask;
  if (std::strcmp(verb, "showversion") == 0) return PropertyTable::kVersion;
  return PropertyTable::kController;
}

std::span<const std::span<const PropertyRow>> registries_of(PropertyTable table) {
  return registries(table);
}

StatusCode find_property(PropertyTable table, const char* name, const PropertyRow*& row) {
  for (const Registry rows : registries(table)) {
    for (const PropertyRow& candidate : rows) {
      if (candidate.name != nullptr && std::strcmp(candidate.name, name) == 0) {
        row = &candidate;
        return fe::kSuccess;
      }
    }
  }
  return fe::kInvalidPropertyName;
}

const PropertyRow* property_with_id(PropertyTable table, std::uint32_t propertyId) {
  for (const Registry rows : registries(table)) {
    for (const PropertyRow& row : rows) {
      if (row.propertyId == propertyId) return &row;
    }
  }
  return nullptr;
}

bool is_group_id(std::uint32_t propertyId) { return group_code_of(propertyId) != kNotAGroup; }

std::uint8_t group_code_of(std::uint32_t propertyId) {
  if (propertyId <= kGroupCodeElements) return static_cast<std::uint8_t>(propertyId);
  if (propertyId >= kGroupAsset && propertyId <= kGroupElements) {
    return static_cast<std::uint8_t>(propertyId - kGroupAsset);
  }
  return kNotAGroup;
}
