// Stopping the controller's background tasks (index 11), and the two maintenance calls the
// controller does not offer (indices 10 and 12).
#include "kadlib/api_entries.h"
#include "kadlib/global_config.h"
#include "kadlib/links/fabricated_event.h"
#include "platform/function_trace.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

// Goes into byte 3 of the command, after a zero byte 2.
inline constexpr std::uint8_t kAllTasks = 0x80;
inline constexpr std::uint32_t kTasksDisabledValue = 11;
inline constexpr std::uint32_t kTasksDisabledCode = 9130;
inline constexpr std::uint32_t kSeveritySuccess = 2;

// The controller frame without any request: the call exists but is not supported.
StatusCode NotSupportedInFrame(void* in) {
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  if (request == nullptr) return kStatusInvalidInput;
  return InControllerFrame(request->ctlrId, [](std::uint8_t) { return kStatusNotSupported; });
}

}  // namespace

StatusCode KadStopAllContrTasks(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  if (request == nullptr) return kStatusInvalidInput;
  return InControllerFrame(request->ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    Cdb cdb{wire::kOpServiceAction, wire::kActionStopAllTasks, 0, kAllTasks};
    wire::IoaStatus status{};
    const StatusCode result = ztv_ioctl(ControllerDevice(ctlrId), wire::kControllerHandle, cdb,
                                        wire::kRequestIoa, {}, kNoData, &status);
    if (result != kStatusSuccess) {
      LogMessage(2, "ERROR : Failed to Stop all Background Tasks.");
      return result;
    }
    KadCreateFabricatedEvent(ctlrId, kNoDeviceId, kEventSettingChanged, kEventDeviceController, 0,
                             kTasksDisabledValue, kSeveritySuccess, kTasksDisabledCode,
                             "Background tasks are disabled");
    return kStatusSuccess;
  });
}

StatusCode KadFlushContrCache(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  return NotSupportedInFrame(in);
}

StatusCode KadDisableAllTasks(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  return NotSupportedInFrame(in);
}

}  // namespace kad
