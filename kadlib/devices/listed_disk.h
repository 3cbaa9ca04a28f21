// The disks a controller lists in its array configuration, as the disk lists and properties name
// them: by the CompositePdId of their slot.
#pragma once

#include <cstdint>

namespace kad {

// The CompositePdId of the disk with `resHandle`; false, with "DEBUG: Failed to get SlotId for
// Pdisk <%x>" in the log, when its slot cannot be told.
bool KadListedDiskId(std::uint8_t ctlrId, std::uint32_t resHandle, std::uint32_t* compositePdId);

}  // namespace kad
