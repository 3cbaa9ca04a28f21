// Whether a rebuild onto a disk is running: the first in-progress command of the disk's array
// decides.
#include "kadlib/devices/command_status.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kMaxRebuildArrayId = 64;

}  // namespace

int KadIsPdRebuilding(std::uint8_t ctlrId, std::uint32_t deviceHandle, std::uint32_t arrayId) {
  const platform::FunctionTrace trace(__func__);
  if (arrayId > kMaxRebuildArrayId) return 0;
  auto list = MakeZeroed<CommandStatusList>();
  if (!list || KadGetCommandStatusList(ctlrId, list.get()) != kStatusSuccess) {
    LogMessage(2, "ERROR: Failed to get the list of Long Running Commands");
    return 0;
  }
  for (const CommandStatusEntry& entry : CommandStatusEntries(*list)) {
    if (entry.status != kCommandInProgress || entry.arrayId != arrayId) continue;
    LogMessage(4, "--- %d Command Status %d %% Complete", entry.commandCode, entry.percentComplete);
    return entry.commandCode == wire::kOpRebuildDeviceData && entry.rebuildHandle == deviceHandle;
  }
  return 0;
}

}  // namespace kad
