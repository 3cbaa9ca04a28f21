// Translating between a disk's ResourceHandle and its CompositePdId (indices 53 and 54). They
// only read the configuration table: no lock, the device shared for reading.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "kadlib/controller_frame.h"

namespace kad {

StatusCode KadGetCompositePdId(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  const auto* request = static_cast<const DeviceIdRequest*>(in);
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    CompPdIdResult result{};
    status = KadResHandleToCompPdId(ctlrId, request->deviceId, &result);
    if (status == kStatusSuccess) std::memcpy(out, &result.compositePdId, sizeof(std::uint32_t));
    return status;
  });
}

StatusCode KadGetHandleFromDeviceId(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  const auto* request = static_cast<const DeviceIdRequest*>(in);
  if (request->deviceType != kDeviceTypePhysicalDisk) return kStatusNotSupported;
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    std::uint32_t handle = 0;
    status = KadCompPdIdToResHandle(ctlrId, request->deviceId, &handle);
    if (status == kStatusSuccess) std::memcpy(out, &handle, sizeof(handle));
    return status;
  });
}

}  // namespace kad
