/*
 * Translates a disk's resource handle into its CompositePdId and writes the output only on
 * success, so after false the caller's variable still holds its former value.
 */
#include "kadlib/devices/listed_disk.h"

#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "platform/log.h"

namespace kad {

bool KadListedDiskId(std::uint8_t ctlrId, std::uint32_t resHandle, std::uint32_t* compositePdId) {
  const platform::FunctionTrace trace(__func__);
  CompPdIdResult result{};
  if (KadResHandleToCompPdId(ctlrId, resHandle, &result) != kStatusSuccess) {
    LogMessage(4, "DEBUG: Failed to get SlotId for Pdisk <%x>", resHandle);
    return false;
  }
  *compositePdId = result.compositePdId;
  return true;
}

}  // namespace kad
