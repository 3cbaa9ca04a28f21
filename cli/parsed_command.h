// The one command line of a run, as the parser leaves it for the handlers.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kVerbSize = 32;
inline constexpr std::size_t kDisplayPropertiesSize = 256;
inline constexpr std::size_t kMaxPropertyIds = 32;
inline constexpr std::size_t kMaxFilters = 54;
inline constexpr std::size_t kFilterValueSize = 16;
inline constexpr std::size_t kParamListSize = 512;

// optionFlags bits.
inline constexpr std::uint8_t kOptionHelp = 0x01;
inline constexpr std::uint8_t kOptionExamine = 0x02;
inline constexpr std::uint8_t kOptionDisplay = 0x04;

// targetKind values.
inline constexpr std::int32_t kTargetController = 0;
inline constexpr std::int32_t kTargetPhysicalDisk = 1;
inline constexpr std::int32_t kTargetVirtualDisk = 2;

// controllerId / targetId of a '*' target: every controller, every disk.
inline constexpr std::int32_t kAllObjects = 0xFFFF;

struct PropertyFilter {
  std::uint8_t propertyId;
  char value[kFilterValueSize];  // terminated when shorter than the field
};

struct ParsedCommand {
  char verb[kVerbSize];
  std::uint8_t optionFlags;
  char displayProperties[kDisplayPropertiesSize];  // the -display list without its delimiters
  std::uint32_t propertyIds[kMaxPropertyIds];
  std::int32_t propertyCount;
  PropertyFilter filters[kMaxFilters];
  std::int32_t filterCount;
  char helpVerb[kVerbSize];
  char paramList[kParamListSize];  // consecutive "name=value|" entries
  std::int32_t controllerId;
  std::int32_t resultCount;
  std::int32_t targetKind;
  std::int32_t targetId;  // virtual disk id or CompositePdId
  void* resultBlock;      // handed from the execute step to the format step; owned by the handler
};

extern ParsedCommand gParsedCommand;
