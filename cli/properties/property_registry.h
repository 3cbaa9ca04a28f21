// The property registries, one per object kind, and the tables the display commands use them
// through: a controller `show` names and prints the controller and the battery properties, the
// other commands one registry each.
#pragma once

#include <cstdint>
#include <span>

#include "cli/properties/property_row.h"
#include "cli/status_codes.h"

std::span<const PropertyRow> controller_properties();
std::span<const PropertyRow> battery_properties();
std::span<const PropertyRow> physical_disk_properties();
std::span<const PropertyRow> virtual_disk_properties();
std::span<const PropertyRow> version_properties();
std::span<const PropertyRow> task_properties();

enum class PropertyTable { kController, kPhysicalDisk, kVirtualDisk, kVersion, kTask };

// The table of a command: by target kind, and for controller targets by verb (showtask: tasks,
// showversion: versions).
PropertyTable property_table_for(std::int32_t targetKind, const char* verb);
// The registries of a table, in lookup order.
std::span<const std::span<const PropertyRow>> registries_of(PropertyTable table);

// The row named exactly `name`; fe::kInvalidPropertyName when the table has none.
StatusCode find_property(PropertyTable table, const char* name, const PropertyRow*& row);
// The row of an item id (named or printed only); null when the table has none.
const PropertyRow* property_with_id(PropertyTable table, std::uint32_t propertyId);

// Property ids 0..5 and 201..206 stand for groups.
bool is_group_id(std::uint32_t propertyId);
// The group code (0..5) of a group id, kNotAGroup for any other id.
std::uint8_t group_code_of(std::uint32_t propertyId);
