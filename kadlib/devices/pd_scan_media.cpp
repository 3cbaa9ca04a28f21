// Scanning a disk's media (index 32) is not supported: the frame runs, nothing is sent.
#include "kadlib/api_entries.h"
#include "kadlib/controller_frame.h"
#include "platform/function_trace.h"

namespace kad {

StatusCode KadScanMedia(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  return InControllerFrame<DeviceIdRequest>(
      in, [](const DeviceIdRequest&) { return kStatusNotSupported; });
}

}  // namespace kad
