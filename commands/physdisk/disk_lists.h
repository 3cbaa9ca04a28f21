// What the physical disk verbs share: a controller's disk list and the lookup of the named disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cli/status_codes.h"
#include "kadlib/kadlib.h"

// One library call of a verb that goes on after failures: its status is kept as the verb's last
// call and, when it is the controller's, shown at once.
StatusCode call_and_show(std::int32_t index, void* in, void* out, StatusCode& lastCall);

// Index 26 for the controller into `list`, which is cleared first. The library's status.
StatusCode read_pd_list(std::uint8_t ctlrId, kad::PdList& list);

// The listed disks: the first pdCount entries (at most the 8 the list holds).
std::span<const std::uint32_t> listed_disks(const kad::PdList& list);

// The position of the disk `targetId` (a CompositePdId) among the listed disks, or
// fe::kPhysicalDiskNotInList.
StatusCode find_disk(const kad::PdList& list, std::int32_t targetId, std::size_t& index);

// Appends a disk to a list of the disks a command succeeded on (at most 8).
void append_disk(kad::PdList& list, std::uint32_t compositePdId);

// The enclosure and slot halves of a CompositePdId, as log lines print them.
inline int enclosure_part(std::uint32_t compositePdId) {
  return static_cast<int>(compositePdId >> 16);
}
inline int slot_part(std::uint32_t compositePdId) {
  return static_cast<int>(compositePdId & 0xFFFF);
}
