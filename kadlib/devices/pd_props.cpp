// Physical disk properties: one disk (index 27) or every disk of a controller (index 28). Each
// field has one source: membership and identity from the disk's device record in the array
// configuration, the rest from the helpers of pd_props_helpers.h, and the locate state from the
// enclosure. A helper that cannot read its source leaves its fields zero and the gathering goes on.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/devices/listed_disk.h"
#include "kadlib/devices/locate.h"
#include "kadlib/devices/pd_props_helpers.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

// Collects the properties of one disk or of a controller's disks into zeroed output structures.
// Both paths read the array configuration, take a disk's device record from it and pass that
// record to FillFromDeviceRecord, then add the locate state. The code relies on the zeroing coming
// first, because the fill steps write only what they could read. Both entry points keep their
// ControllerAccess in scope until the gathering has returned.
inline constexpr std::int32_t kNoVdIndex = -1;
inline constexpr std::int32_t kInactiveVdIndex = 64;

constexpr ArrayConfigReadTexts kReadTexts{"--- Memory Allocation Failure in Get pd properties",
                                          "ztv_ioctl call failed in Get pd properties"};

void FillMembership(std::uint8_t ctlrId, const wire::DeviceRecord& device, PdProps* props) {
  switch (ClassifyDisk(device)) {
    case DiskMembership::kNotConfigured:
      props->vdIndex = kNoVdIndex;
      return;
    case DiskMembership::kInactiveArray:
      props->inArray = 1;
      props->vdIndex = kInactiveVdIndex;
      return;
    case DiskMembership::kMember: {
      props->inArray = 1;
      VdInfo info{};
      // An array whose volume is not (yet) in the configuration table has no VD id to report.
      props->vdIndex = KadGetVdInfoFromArrayId(ctlrId, device.array_id, &info) == kStatusSuccess
                           ? info.orderId & wire::kVdIdMask
                           : kNoVdIndex;
      props->rebuilding =
          static_cast<std::uint32_t>(KadIsPdRebuilding(ctlrId, device.res_handle, device.array_id));
      return;
    }
  }
}

// Fills `props` from the disk's device record and its own sources, in the order they are read.
void FillFromDeviceRecord(std::uint8_t ctlrId, const wire::DeviceRecord& device, PdProps* props) {
  const std::uint32_t handle = device.res_handle;
  props->resHandle = handle;
  CompPdIdResult id{};
  if (KadResHandleToCompPdId(ctlrId, handle, &id) == kStatusSuccess) {
    props->compositePdId = id.compositePdId;
    props->enclosureId = id.enclosureIndex;
    props->slotId = id.slotId;
  }
  std::memcpy(props->vendorId, device.vendor_id, sizeof(props->vendorId));
  std::memcpy(props->productId, device.product_id, sizeof(props->productId));
  std::memcpy(props->serialNumber, device.serial_number, sizeof(props->serialNumber));
  std::memcpy(props->wwn, device.wwn, sizeof(props->wwn));
  FillMembership(ctlrId, device, props);
  props->hotSpare = (device.state_flags & wire::kDevHotSpare) != 0 ? 1 : 0;
  props->rebuildCandidate = (device.candidacy & wire::kDevRebuildCandidate) != 0 ? 1 : 0;

  KadPdStdInquiry(ctlrId, handle, props);
  KadFillPDSizeDetails(ctlrId, handle, props);
  std::uint32_t pdState = props->pdState;
  KadGetPdState(ctlrId, handle, &pdState);
  props->pdState = pdState;
  KadFillPFAErrorDetails(ctlrId, handle, props);
  KadFillRedundancyInfo(ctlrId, handle, props);
  KadGetFormFactor(ctlrId, handle, props);
  KadFillConfigEntryPDInfo(ctlrId, handle, props);
}

// The locate query's own status is not the operation's.
void FillLocateStatus(std::uint8_t ctlrId, std::uint32_t compositePdId, PdProps* props) {
  // The query writes to a local, so a failed one cannot leave a partial value in locateStatus.
  std::uint32_t state = 0;
  if (KadLocatePd(ctlrId, compositePdId, kLocateQuery, &state) == kStatusSuccess) {
    props->locateStatus = state;
  }
}

StatusCode GatherOneDisk(std::uint8_t ctlrId, std::uint32_t compositePdId, PdProps* props) {
  LogMessage(4, "INFO : Looking for Physical Disk < %d >-< %d >",
             static_cast<int>(CompositeEnclosure(compositePdId)),
             static_cast<int>(CompositeSlot(compositePdId)));
  std::memset(props, 0, sizeof(*props));
  std::uint32_t handle = 0;
  if (KadCompPdIdToResHandle(ctlrId, compositePdId, &handle) != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to get Pd resource Handle");
    return kStatusNotFound;
  }
  std::unique_ptr<wire::ArrayConfigData> data;
  const StatusCode status = ReadArrayConfig(ctlrId, kReadTexts, &data);
  if (status == kStatusSuccess) {
    if (const wire::DeviceRecord* device = FindDeviceRecord(*data, handle)) {
      FillFromDeviceRecord(ctlrId, *device, props);
    }
  }
  FillLocateStatus(ctlrId, compositePdId, props);
  return status;
}

StatusCode GatherAllDisks(std::uint8_t ctlrId, AllPdProps* all) {
  std::memset(all, 0, sizeof(*all));
  std::unique_ptr<wire::ArrayConfigData> data;
  const StatusCode status = ReadArrayConfig(ctlrId, kReadTexts, &data);
  if (status != kStatusSuccess) return status;
  for (ArrayConfigRecord record : ArrayConfigRecords(*data)) {
    const wire::DeviceRecord* device = record.device();
    if (device == nullptr) continue;
    std::uint32_t compositePdId = 0;
    if (!KadListedDiskId(ctlrId, device->res_handle, &compositePdId)) continue;
    PdProps& props = all->pd[all->pdCount];
    FillFromDeviceRecord(ctlrId, *device, &props);
    FillLocateStatus(ctlrId, compositePdId, &props);
    if (++all->pdCount == kMaxListedDisks) {
      LogMessage(4, "Supported limit reached for PDs");
      break;
    }
  }
  return kStatusSuccess;
}

}  // namespace

StatusCode KadGetPdiskProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  const auto* request = static_cast<const DeviceIdRequest*>(in);
  return InControllerFrame(request->ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    return GatherOneDisk(ctlrId, request->deviceId, static_cast<PdProps*>(out));
  });
}

StatusCode KadGetAllPdiskProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  return InControllerFrame(request->ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    return GatherAllDisks(ctlrId, static_cast<AllPdProps*>(out));
  });
}

}  // namespace kad
