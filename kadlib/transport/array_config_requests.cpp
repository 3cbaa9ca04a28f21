// Query Array Config and Stop Array Protection: the array configuration read from the controller
// and sent back with the records to act on marked.
#include <cstring>

#include "kadlib/transport/array_config_walker.h"
#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {

StatusCode kadGetArrayQueryData(const void* input, wire::ArrayConfigData* data) {
  const platform::FunctionTrace trace(__func__);
  if (input == nullptr) return kStatusInvalidInput;
  const std::uint8_t ctlrId = *static_cast<const std::uint8_t*>(input);
  LogMessage(4, "--- Cotroller id received %d", ctlrId);
  if (data == nullptr) {
    LogMessage(2, " Query Array Structure not Allocated");
    return kStatusRequestFailed;
  }
  std::memset(data, 0, sizeof(*data));
  Cdb cdb{wire::kOpQueryArrayConfig};
  const StatusCode result = SendIoaRead(ctlrId, wire::kControllerHandle, cdb, data->bytes, nullptr);
  if (result != kStatusSuccess) LogMessage(2, "ioctl call failed in kadGetArrayQueryData ");
  return result;
}

StatusCode SendArrayConfig(std::uint8_t ctlrId, std::uint8_t opcode, std::uint8_t action,
                           wire::ArrayConfigData* data, wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  std::uint32_t length = 0;
  if (data == nullptr || status == nullptr ||
      ArrayConfigTransferLength(*data, &length) != kStatusSuccess) {
    return kStatusInvalidInput;
  }
  Cdb cdb{opcode, action};
  wire::PutBe32(cdb, 10, length);
  return ztv_ioctl(ControllerDevice(ctlrId), wire::kControllerHandle, cdb, wire::kRequestIoa,
                   {data->bytes, length}, kDataOut, status);
}

StatusCode KadPerformUnconfigureArray(std::uint8_t ctlrId, wire::ArrayConfigData* data,
                                      std::uint8_t action, wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  if (action != kUnconfigureArray && action != kUnconfigureSpares) {
    LogMessage(2,
               "ERROR : Invalid Action Code received. Cannot perform Unconfigure Array protection");
    return kStatusInvalidInput;
  }
  LogMessage(4, "call ioctl with the command stop array protection");
  const StatusCode result =
      SendArrayConfig(ctlrId, wire::kOpStopArrayProtection, action, data, status);
  if (result != kStatusSuccess) {
    LogMessage(2, "--- Error in Unconfigure Array Protection");
    return result;
  }
  KadDriverRescan(ctlrId);
  return kStatusSuccess;
}

}  // namespace kad
