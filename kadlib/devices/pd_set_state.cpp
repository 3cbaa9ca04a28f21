// Setting a disk's state (index 36): the IOA request 0xD2 with service action 0x15 and the state
// in byte 2. What the two states mean is the controller's (the emulator takes 0 as online and 1
// as offline); the library passes the value through.
#include "kadlib/api_entries.h"
#include "kadlib/controller_frame.h"
#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kHighestDiskState = 1;

StatusCode SetDiskState(std::uint8_t ctlrId, const PdStateRequest& request) {
  std::uint32_t handle = 0;
  if (KadCompPdIdToResHandle(ctlrId, request.compositePdId, &handle) != kStatusSuccess) {
    return kStatusNotFound;
  }
  if (request.state > kHighestDiskState) return kStatusInvalidInput;
  Cdb cdb{wire::kOpServiceAction, wire::kActionSetDiskState,
          static_cast<std::uint8_t>(request.state)};
  wire::PutBe32(cdb, 6, handle);
  wire::IoaStatus status{};
  return ztv_ioctl(ControllerDevice(ctlrId), wire::kControllerHandle, cdb, wire::kRequestIoa, {},
                   kNoData, &status);
}

}  // namespace

StatusCode KadSetPdiskState(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  return InControllerFrame<PdStateRequest>(
      in, [](const PdStateRequest& request) { return SetDiskState(request.ctlrId, request); });
}

}  // namespace kad
