#include "kadlib/devices/command_status.h"

#include <cstring>

#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {

StatusCode KadGetCommandStatusList(std::uint8_t ctlrId, CommandStatusList* list) {
  const platform::FunctionTrace trace(__func__);
  if (list == nullptr) {
    LogMessage(2, "Command Status list not initialized");
    return kStatusInvalidInput;
  }
  std::memset(list, 0, sizeof(*list));
  Cdb cdb{wire::kOpQueryCommandStatus};
  const StatusCode result =
      SendIoaRead(ctlrId, wire::kControllerHandle, cdb,
                  {reinterpret_cast<std::uint8_t*>(list), sizeof(*list)}, nullptr);
  if (result != kStatusSuccess) LogMessage(2, "rc Non zero ");
  return result;
}

}  // namespace kad
