// A device's eligibility bits condensed into one flags byte (index 56), which the front end
// checks before it starts a rebuild or a resync. It reads the array configuration, so it runs
// in the locked controller frame.
#include "kadlib/api_entries.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/controller_frame.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "platform/log.h"

namespace kad {
namespace {

// Device record byte 7 bits without a name of their own.
inline constexpr std::uint8_t kDevCandidacyBit5 = 0x20;
inline constexpr std::uint8_t kDevCandidacyBit4 = 0x10;
// Array record byte 7 bit 7.
inline constexpr std::uint8_t kArrayCandidacyBit7 = 0x80;

std::uint8_t DiskFlags(std::uint8_t ctlrId, const wire::DeviceRecord& device) {
  std::uint8_t flags = 0;
  if ((device.candidacy & wire::kDevArrayCandidate) != 0) flags |= kPdFlagArrayCandidate;
  if ((device.candidacy & kDevCandidacyBit5) != 0) flags |= kPdFlagByte7Bit5;
  if ((device.candidacy & kDevCandidacyBit4) != 0) flags |= kPdFlagByte7Bit4;
  if ((device.candidacy & wire::kDevRebuildCandidate) != 0) flags |= kPdFlagRebuildCandidate;
  if ((device.spare_flags & wire::kDevSpareCandidate) != 0) flags |= kPdFlagSpareCandidate;
  if ((device.spare_flags & wire::kDevSpareRemovable) != 0) flags |= kPdFlagSpareRemovable;
  if (KadIsPdRebuilding(ctlrId, device.res_handle, device.array_id) == 1)
    flags |= kPdFlagRebuilding;
  return flags;
}

std::uint8_t VolumeFlags(std::uint8_t ctlrId, const wire::ArrayRecord& array) {
  std::uint8_t flags = 0;
  if ((array.candidacy & kArrayCandidacyBit7) != 0) flags |= kVdFlagByte7Bit7;
  if ((array.candidacy & wire::kArrayStopCandidate) != 0) flags |= kVdFlagStopCandidate;
  if ((array.candidacy & wire::kArrayResyncCandidate) != 0) flags |= kVdFlagResyncCandidate;
  bool partitions = false;
  KadQueryPartitionInfo(ctlrId, array.res_handle, &partitions);
  if (partitions) flags |= kVdFlagHasPartitions;
  return flags;
}

// The array record of the volume with `handle`, or null.
const wire::ArrayRecord* FindVolumeRecord(wire::ArrayConfigData& data, std::uint32_t handle) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    const wire::ArrayRecord* array = record.array();
    if (array != nullptr && array->res_handle == handle) return array;
  }
  return nullptr;
}

// The handle of the device the request names: a virtual disk's volume or a physical disk.
StatusCode FindDevice(std::uint8_t ctlrId, const DeviceIdRequest& request, std::uint32_t* handle) {
  if (request.deviceType == kDeviceTypeVirtualDisk) {
    VdInfo info{};
    bool partiallyConfigured = false;
    const StatusCode status = KadFindVdInfo(ctlrId, request.deviceId, &info, &partiallyConfigured);
    if (status != kStatusSuccess) {
      LogMessage(2, "ERROR: VD Does not exist.");
      return status;
    }
    LogMessage(4, "DEBUG_: Getting resource flags for Vdisk <%d>",
               static_cast<int>(request.deviceId));
    *handle = info.resHandle;
    return kStatusSuccess;
  }
  if (request.deviceType == kDeviceTypePhysicalDisk) {
    const StatusCode status = KadCompPdIdToResHandle(ctlrId, request.deviceId, handle);
    if (status != kStatusSuccess) return status;
    LogMessage(4, "DEBUG_: Getting resource flags for Pdisk <%d>-<%d>",
               static_cast<int>(CompositeEnclosure(request.deviceId)),
               static_cast<int>(CompositeSlot(request.deviceId)));
    return kStatusSuccess;
  }
  LogMessage(2, "ERROR: Invalid Device type for ResourceFalg Command");
  return kStatusInvalidInput;
}

}  // namespace

StatusCode KadGetResourceFlags(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  auto* flags = static_cast<std::uint8_t*>(out);
  if (flags == nullptr) return kStatusInvalidInput;
  *flags = 0;
  return InControllerFrame<DeviceIdRequest>(in, [flags](const DeviceIdRequest& request) {
    const std::uint8_t ctlrId = request.ctlrId;
    std::uint32_t handle = 0;
    StatusCode status = FindDevice(ctlrId, request, &handle);
    if (status != kStatusSuccess) return status;
    std::unique_ptr<wire::ArrayConfigData> data;
    status = ReadArrayConfig(ctlrId,
                             {"--- Memory Allocation Failed in KadGetVDProperties",
                              "ERROR : Failed to get QAC for resource flags."},
                             &data);
    if (status != kStatusSuccess) return status;
    if (request.deviceType == kDeviceTypePhysicalDisk) {
      if (const wire::DeviceRecord* device = FindDeviceRecord(*data, handle))
        *flags = DiskFlags(ctlrId, *device);
    } else if (const wire::ArrayRecord* array = FindVolumeRecord(*data, handle)) {
      *flags = VolumeFlags(ctlrId, *array);
    }
    return kStatusSuccess;
  });
}

}  // namespace kad
