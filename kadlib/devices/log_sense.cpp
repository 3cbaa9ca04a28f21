#include "kadlib/devices/log_sense.h"

#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {

StatusCode KadSendLogSense(std::uint8_t ctlrId, const LogSenseRequest& request) {
  const platform::FunctionTrace trace(__func__);
  if (request.buffer == nullptr) return kStatusInvalidInput;
  Cdb cdb{wire::kOpLogSense};
  cdb[2] = request.pageCode;
  cdb[3] = request.subpageCode;
  wire::PutBe16(cdb, 7, request.allocationLength);
  wire::IoaStatus status{};
  const StatusCode result =
      ztv_ioctl(ControllerDevice(ctlrId), request.resHandle, cdb, wire::kRequestPdDirect,
                {request.buffer, request.allocationLength}, kDataIn, &status);
  if (result != kStatusSuccess) LogMessage(2, "--- ioctl call failed in KadSendLogSense");
  return result;
}

}  // namespace kad
