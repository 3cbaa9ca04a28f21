// Finding a virtual disk's volume set in the configuration table, and the controller's boot
// volume.
#pragma once

#include <cstdint>

#include "kadlib/transport/vd_info.h"
#include "kadlib/kadlib.h"

namespace kad {

// Each reads the configuration table and fills `info` from the first virtual disk entry that
// matches; 0x10000003 when none does.
StatusCode KadGetVdInfoFromOrderId(std::uint8_t ctlrId, std::uint8_t orderId, VdInfo* info);
StatusCode KadGetVdInfoFromArrayId(std::uint8_t ctlrId, std::uint16_t arrayId, VdInfo* info);
// On no match `info` gets order id 255 and array id 0xFFFF.
StatusCode KadGetVdInfoFromVolumeInfo(std::uint8_t ctlrId, const std::uint8_t* volumeId,
                                      VdInfo* info);

// The volume set of virtual disk `vdId`: by its order id, failing that by the order id with bit 7
// (a partially configured virtual disk); `*partiallyConfigured` says which one matched. The
// second lookup's status when both fail. An id wider than 7 bits names no virtual disk:
// 0x10000003 at once.
StatusCode KadFindVdInfo(std::uint8_t ctlrId, std::uint32_t vdId, VdInfo* info,
                         bool* partiallyConfigured);

inline constexpr std::uint16_t kNoBootArray = 0xFFFF;
// The array_id of the boot volume named in mode page 0x25 (0xFFFF: none); the status of the read
// that failed when the page or the configuration could not be read, with `*arrayId` 0xFFFF.
StatusCode KadReadBootDiskId(std::uint8_t ctlrId, std::uint16_t* arrayId);
// The same for callers that only report it: 0xFFFF when there is none or it cannot be read.
std::uint16_t KadGetBootDiskId(std::uint8_t ctlrId);

}  // namespace kad
