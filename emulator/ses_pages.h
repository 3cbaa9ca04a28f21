// The enclosure's SES diagnostic pages, built from the state on every query: supported pages
// (0x00), configuration (0x01), enclosure status (0x02) and additional element status (0x0A).
//
// The configuration lists the enclosure's element types in state order and its device slots
// last, one element per slot, so a slot's element index (counted over all elements, the overall
// ones left out) comes after every other element. The additional element status page holds a
// SAS descriptor for each SAS expander (descriptor type 1) and each device slot (type 0, marked
// invalid for a slot without a disk), in element index order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "emulator/ioasc.h"
#include "emulator/state.h"

namespace emu {

inline constexpr std::uint8_t kDeviceSlotElement = 0x01;
inline constexpr std::uint8_t kSasExpanderElement = 0x18;

// One element type of the configuration: its code and the status code of each element.
struct SesElementType {
  std::uint8_t type;
  Bytes statuses;
};

// The element types in configuration order, the device slots last.
std::vector<SesElementType> SesElementTypes(const State& state);

// The page, or an empty one when the enclosure does not answer it.
Bytes BuildSesPage(const State& state, std::uint8_t page);

// Enclosure control (page 0x02 sent with SEND DIAGNOSTIC): checks the whole page first, then
// sets or clears the identify indication of each selected device slot as its RQST IDENT says.
Ioasc ApplyEnclosureControl(State& state, std::span<const std::uint8_t> page, bool* changed);

}  // namespace emu
