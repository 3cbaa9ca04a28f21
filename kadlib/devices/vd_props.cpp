// The properties of one virtual disk (index 15): its volume set from the configuration table,
// its member disks and array record from the array configuration, then the volume's capacity and
// state, the driver statistics and the boot volume.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/controller_frame.h"
#include "kadlib/devices/vd_lookup.h"
#include "kadlib/devices/vd_props_fill.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

constexpr ArrayConfigReadTexts kReadTexts{"KadGetVdProprties Failed.", "KadGetVdProprties Failed."};

// Walks the records up to the VD's array record: the members listed before it, then what it and
// the volume give. Device records after the array record are not looked at.
StatusCode FillFromArrayConfig(std::uint8_t ctlrId, wire::ArrayConfigData& data, const VdInfo& info,
                               std::uint32_t vdId, VdProps* props) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    if (const wire::DeviceRecord* device = record.device()) {
      if (device->array_id == info.arrayId) AddVdMember(ctlrId, device->res_handle, props);
      continue;
    }
    const wire::ArrayRecord* array = record.array();
    if (array == nullptr || array->raid_code == wire::kRaidCodeUnused ||
        array->array_id != info.arrayId) {
      continue;
    }
    const StatusCode status = FillVdFromArrayRecord(*array, props);
    if (status != kStatusSuccess) return status;
    wire::ConfigEntry entry{};
    wire::IoaStatus ioaStatus{};
    if (KadGetConfigEntry(ctlrId, props->resHandle, &entry, &ioaStatus) == kStatusSuccess) {
      props->configEntryWord = VdConfigEntryWord(entry);
    }
    FillVdVolumeDetails(ctlrId, props);
    props->vdId = vdId;
    return kStatusSuccess;
  }
  return kStatusSuccess;
}

StatusCode GetVdProps(std::uint8_t ctlrId, std::uint32_t vdId, DriverStatistics* statistics,
                      VdProps* props) {
  LogMessage(4, "INFO : Looking for Vd < %d >", static_cast<int>(vdId));
  VdInfo info{};
  bool partiallyConfigured = false;
  StatusCode status = KadFindVdInfo(ctlrId, vdId, &info, &partiallyConfigured);
  if (status != kStatusSuccess) {
    LogMessage(2, "KadGetVdInfoFromOrderId Failed");
    return status;
  }
  if (partiallyConfigured) {
    props->partiallyConfigured = 1;
    LogMessage(4, "DEBUG : Vset is an Array!!");
  }
  std::unique_ptr<wire::ArrayConfigData> data;
  status = ReadArrayConfig(ctlrId, kReadTexts, &data);
  if (status != kStatusSuccess) return status;
  status = FillFromArrayConfig(ctlrId, *data, info, vdId, props);
  if (status != kStatusSuccess) return status;
  const bool haveStatistics = KadGetDriverStatistics(ctlrId, statistics) == kStatusSuccess;
  FinishVdProps(haveStatistics ? statistics : nullptr, KadGetBootDiskId(ctlrId), props);
  return kStatusSuccess;
}

}  // namespace

StatusCode KadGetVdiskProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  const auto* request = static_cast<const DeviceIdRequest*>(in);
  auto statistics = MakeZeroed<DriverStatistics>();
  if (!statistics) {
    LogMessage(2, "ERROR : Failed to allocate memory for Driver Statistics");
    return kStatusRequestFailed;
  }
  auto* props = static_cast<VdProps*>(out);
  std::memset(props, 0, sizeof(*props));
  return InControllerFrame<DeviceIdRequest>(request, [&](const DeviceIdRequest& r) {
    return GetVdProps(r.ctlrId, r.deviceId, statistics.get(), props);
  });
}

}  // namespace kad
