// The controller and battery properties of `show` on controllers: the combined record the execute
// step reads per controller, and its conversion into the items of the controller's result record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cli/result_records.h"
#include "kadlib/kadlib.h"

#pragma pack(push, 1)
// One controller's battery properties (index 44), followed directly by its controller properties
// (index 6). A battery part of zeros means no battery.
struct CtlrBatProps {
  kad::BatteryProps battery;
  kad::ContrProps controller;
};
#pragma pack(pop)
static_assert(offsetof(CtlrBatProps, controller) == sizeof(kad::BatteryProps));
static_assert(sizeof(CtlrBatProps) == 108 + 4344);

// Appends the display properties of controller `index` to record `index` (whose controllerId is
// set) and sets its itemCount: 46 items and one per port.
void fillCtlrPropList(ResultRecordArray& records, std::span<const CtlrBatProps> props,
                      std::size_t index);

// The stripe sizes of a mask, bit n standing for 2^n KB: "16,32,64" (empty for no bit).
void stripeSizeListText(std::uint16_t mask, std::span<char> text);
// The RAID levels of a mask: bit 1 "RAID 1", bit 2 "RAID 5", joined by ","; other bits ignored.
void raidLevelListText(std::uint16_t mask, std::span<char> text);
