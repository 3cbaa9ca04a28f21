// Rebuilding onto a disk (index 21): the disk's device record must be a rebuild candidate; it is
// marked and the array configuration goes back with Rebuild Device Data.
#include "kadlib/api_entries.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/controller_frame.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

constexpr ArrayConfigReadTexts kReadTexts{"--- Memory Allocation Failure at KadRebuildStart",
                                          "KadRebuildStart Failed."};

StatusCode RebuildOnto(std::uint8_t ctlrId, std::uint32_t compositePdId) {
  std::uint32_t handle = 0;
  if (KadCompPdIdToResHandle(ctlrId, compositePdId, &handle) != kStatusSuccess) {
    LogMessage(2, "ERROR: Failed to get Pd Resource Handle");
    return kStatusNotFound;
  }
  std::unique_ptr<wire::ArrayConfigData> data;
  StatusCode status = ReadArrayConfig(ctlrId, kReadTexts, &data);
  if (status != kStatusSuccess) return status;
  wire::DeviceRecord* device = FindDeviceRecord(*data, handle);
  if (device == nullptr) return kStatusNotFound;
  if ((device->candidacy & wire::kDevRebuildCandidate) == 0) return kStatusNotRebuildCandidate;
  device->hdr.cmd_flags |= wire::kCmdIssue;
  LogMessage(4, "Calling ztv_ioctl for Rebuid device data");
  wire::IoaStatus ioaStatus{};
  status = SendArrayConfig(ctlrId, wire::kOpRebuildDeviceData, 0, data.get(), &ioaStatus);
  if (status != kStatusSuccess) LogMessage(2, "--- Error in Device Rebuild");
  return status;
}

}  // namespace

StatusCode KadRebuildVdisk(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  return InControllerFrame<DeviceIdRequest>(in, [](const DeviceIdRequest& request) {
    return RebuildOnto(request.ctlrId, request.deviceId);
  });
}

}  // namespace kad
