// Scanning a disk's media (index 32) is not supported: the frame runs, nothing is sent.
#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/trace.h"
#include "kadlib/transport/transport.h"

namespace kad {

StatusCode KadScanMedia(void* in, void* /*out*/) {
  const FunctionTrace trace(__func__);
  if (in == nullptr) return kStatusInvalidInput;
  ControllerAccess access;
  const StatusCode status = access.Begin(static_cast<const DeviceIdRequest*>(in)->ctlrId, kShareNone);
  if (status != kStatusSuccess) return status;
  return kStatusNotSupported;
}

}  // namespace kad
