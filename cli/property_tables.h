// The property tables of the display commands: for each kind of object the names a user can give
// after the target, in `property==value` filters and in `-display properties=(...)`, with the
// property id that the result items carry, the group, the value type and the rule for filter
// values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cli/status_codes.h"

// Groups as the tables name them; a group row carries its group id as its property id.
inline constexpr std::uint8_t kGroupAsset = 201;
inline constexpr std::uint8_t kGroupBattery = 202;
inline constexpr std::uint8_t kGroupCapability = 203;
inline constexpr std::uint8_t kGroupOperational = 204;
inline constexpr std::uint8_t kGroupPort = 205;
inline constexpr std::uint8_t kGroupElements = 206;
inline constexpr std::uint8_t kNoGroup = 255;

// Group codes of result items and printers: the group ids 201..206 in order.
inline constexpr std::uint8_t kGroupCodeAsset = 0;
inline constexpr std::uint8_t kGroupCodeBattery = 1;
inline constexpr std::uint8_t kGroupCodeCapability = 2;
inline constexpr std::uint8_t kGroupCodeOperational = 3;
inline constexpr std::uint8_t kGroupCodePort = 4;
inline constexpr std::uint8_t kGroupCodeElements = 5;
inline constexpr std::uint8_t kNotAGroup = 255;

inline constexpr std::uint8_t kPropertyTypeUnspecified = 0;
inline constexpr std::uint8_t kPropertyTypeNumber = 1;
inline constexpr std::uint8_t kPropertyTypeText = 2;

// Every table ends with this row (property id 255, group 0).
inline constexpr char kEndRowName[] = "_EOL_";
inline constexpr std::uint8_t kEndRowId = 255;

struct PropertyRow {
  const char* name;
  std::uint8_t group;
  std::uint8_t propertyId;
  std::uint8_t type;
  const char* rule;  // the rule language of the parameter checks; "" accepts every value
};

enum class PropertyTable { kController, kPhysicalDisk, kVirtualDisk, kVersion, kTask };

// The rows of a table, its end row included.
std::span<const PropertyRow> property_rows(PropertyTable table);
// The table of a command: by target kind, and for controller targets by verb (showtask: tasks,
// showversion: versions).
PropertyTable property_table_for(std::int32_t targetKind, const char* verb);
// The index of the first row named exactly `name`, scanning up to the end row;
// fe::kInvalidPropertyName when there is none.
StatusCode find_property(std::span<const PropertyRow> rows, const char* name, std::size_t& index);

// Property ids 0..5 and 201..206 stand for groups.
bool is_group_id(std::uint32_t propertyId);
// The group code (0..5) of a group id, kNotAGroup for any other id.
std::uint8_t group_code_of(std::uint32_t propertyId);
