#include "kadlib/devices/vd_lookup.h"

#include <cstring>

#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/zeroed_buffer.h"

namespace kad {
namespace {

VdInfo InfoFromEntry(const wire::ConfigEntry& entry) {
  VdInfo info{};
  info.resHandle = entry.resourceHandle;
  info.arrayId = wire::ConfigEntryArrayId(entry);
  std::memcpy(info.volumeId, wire::ConfigEntryVolumeId(entry), wire::kVolumeIdSize);
  info.orderId = entry.vdId;
  return info;
}

// The first virtual disk entry of the table for which `matches` holds.
template <typename Predicate>
StatusCode FindVolumeSet(std::uint8_t ctlrId, VdInfo* info, Predicate matches) {
  if (info == nullptr) return kStatusInvalidInput;
  auto table = MakeZeroed<wire::ConfigTable>();
  if (!table) return kStatusRequestFailed;
  const StatusCode status = KadGetConfigTbl(ctlrId, table.get());
  if (status != kStatusSuccess) return status;
  for (std::size_t i = 0; i < wire::ConfigEntryCount(*table); ++i) {
    const wire::ConfigEntry& entry = table->entries[i];
    if (entry.entryType == wire::kEntryVirtualDisk && matches(entry)) {
      *info = InfoFromEntry(entry);
      return kStatusSuccess;
    }
  }
  return kStatusNotFound;
}

}  // namespace

StatusCode KadGetVdInfoFromOrderId(std::uint8_t ctlrId, std::uint8_t orderId, VdInfo* info) {
  const platform::FunctionTrace trace(__func__);
  return FindVolumeSet(ctlrId, info,
                       [orderId](const wire::ConfigEntry& entry) { return entry.vdId == orderId; });
}

StatusCode KadGetVdInfoFromArrayId(std::uint8_t ctlrId, std::uint16_t arrayId, VdInfo* info) {
  const platform::FunctionTrace trace(__func__);
  return FindVolumeSet(ctlrId, info, [arrayId](const wire::ConfigEntry& entry) {
    return wire::ConfigEntryArrayId(entry) == arrayId;
  });
}

StatusCode KadGetVdInfoFromVolumeInfo(std::uint8_t ctlrId, const std::uint8_t* volumeId,
                                      VdInfo* info) {
  const platform::FunctionTrace trace(__func__);
  if (volumeId == nullptr || info == nullptr) return kStatusInvalidInput;
  const StatusCode status = FindVolumeSet(ctlrId, info, [volumeId](const wire::ConfigEntry& entry) {
    return std::memcmp(wire::ConfigEntryVolumeId(entry), volumeId, wire::kVolumeIdSize) == 0;
  });
  if (status == kStatusNotFound) {
    info->orderId = 255;
    info->arrayId = 0xFFFF;
  }
  return status;
}

StatusCode KadFindVdInfo(std::uint8_t ctlrId, std::uint32_t vdId, VdInfo* info,
                         bool* partiallyConfigured) {
  const platform::FunctionTrace trace(__func__);
  if (info == nullptr || partiallyConfigured == nullptr) return kStatusInvalidInput;
  *partiallyConfigured = false;
  if (vdId > wire::kVdIdMask) return kStatusNotFound;
  const auto orderId = static_cast<std::uint8_t>(vdId);
  if (KadGetVdInfoFromOrderId(ctlrId, orderId, info) == kStatusSuccess) return kStatusSuccess;
  const StatusCode status = KadGetVdInfoFromOrderId(
      ctlrId, static_cast<std::uint8_t>(orderId | wire::kPartiallyConfigured), info);
  *partiallyConfigured = status == kStatusSuccess;
  return status;
}

}  // namespace kad
