// The controller's boot volume: term 3 of mode page 0x25 names it by its 16-byte volume
// identifier (all zero: none).
#include <algorithm>

#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "wire/config_table.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint8_t kModePage25 = 0x25;
inline constexpr std::size_t kPageLengthOffset = 5;
inline constexpr std::size_t kFirstTermOffset = 8;
inline constexpr std::uint8_t kPersistentParametersTerm = 3;
inline constexpr std::size_t kBootVolumeIdOffset = 8;  // within the term

}  // namespace

StatusCode KadReadBootDiskId(std::uint8_t ctlrId, std::uint16_t* arrayId) {
  const platform::FunctionTrace trace(__func__);
  if (arrayId == nullptr) return kStatusInvalidInput;
  *arrayId = kNoBootArray;
  std::uint8_t page[520] = {};
  const StatusCode sensed = KadModeSense(ctlrId, kModePage25, page);
  if (sensed != kStatusSuccess) {
    LogMessage(2, "--- Mode Sense failed");
    return sensed;
  }
  const std::size_t pageLength = page[kPageLengthOffset];
  std::size_t walked = 2;
  // Terms: type, length L, L bytes. Never past the page length nor the answer.
  for (std::size_t pos = kFirstTermOffset; pos + 2 <= kModeSenseLength;) {
    walked += 2;
    if (walked >= pageLength) break;
    const std::uint8_t type = page[pos];
    const std::size_t length = page[pos + 1];
    if (type == kPersistentParametersTerm) {
      LogMessage(4, "Filling Persistent RAID controller parameters Terms");
      if (pos + kBootVolumeIdOffset + wire::kVolumeIdSize > kModeSenseLength) break;
      const std::uint8_t* volumeId = page + pos + kBootVolumeIdOffset;
      const bool none = std::all_of(volumeId, volumeId + wire::kVolumeIdSize,
                                    [](std::uint8_t b) { return b == 0; });
      if (none) return kStatusSuccess;
      VdInfo info{};
      const StatusCode found = KadGetVdInfoFromVolumeInfo(ctlrId, volumeId, &info);
      // A boot volume the configuration does not list is no boot volume of ours.
      if (found == kStatusNotFound) return kStatusSuccess;
      if (found == kStatusSuccess) *arrayId = info.arrayId;
      return found;
    }
    walked += length;
    pos += length + 2;
  }
  LogMessage(2, "ERROR : Could not fill all terms in Mode page 25");
  return kStatusRequestFailed;
}

std::uint16_t KadGetBootDiskId(std::uint8_t ctlrId) {
  std::uint16_t arrayId = kNoBootArray;
  KadReadBootDiskId(ctlrId, &arrayId);
  return arrayId;
}

}  // namespace kad
