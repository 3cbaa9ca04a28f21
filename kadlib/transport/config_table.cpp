// The configuration table: one entry per resource with its ResourceHandle.
#include <cstring>

#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {

StatusCode KadGetConfigTbl(std::uint8_t ctlrId, wire::ConfigTable* table, wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  if (table == nullptr) return kStatusInvalidInput;
  std::memset(table, 0, sizeof(*table));
  Cdb cdb{wire::kOpQueryConfigTable};
  const StatusCode result =
      SendIoaRead(ctlrId, wire::kControllerHandle, cdb,
                  {reinterpret_cast<std::uint8_t*>(table), sizeof(*table)}, status);
  if (result != kStatusSuccess) {
    LogMessage(2, "ERROR : Get Config Table Failed");
    return result;
  }
  LogMessage(4, "Ioctl response %d", static_cast<int>(result));
  LogMessage(4, "---Num of attached devices(excluding controller)=%d", table->entryCount - 1);
  LogMessage(4, "---Flags  %d", table->flags);
  LogMessage(4, "---Format Id  %d", table->formatId);
  return kStatusSuccess;
}

StatusCode KadGetConfigEntry(std::uint8_t ctlrId, std::uint32_t resHandle, wire::ConfigEntry* entry,
                             wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  if (entry == nullptr) {
    LogMessage(2, "ERROR : Config entry buffer is UnAllocated");
    return kStatusInvalidInput;
  }
  auto table = MakeZeroed<wire::ConfigTable>();
  if (!table) {
    LogMessage(2, "Malloc failed in KadGetConfigEntry");
    return kStatusRequestFailed;
  }
  const StatusCode result = KadGetConfigTbl(ctlrId, table.get(), status);
  if (result != kStatusSuccess) {
    LogMessage(2, "Config Table Query failed in KadGetConfigEntry");
    return result;
  }
  for (std::size_t i = 0; i < wire::ConfigEntryCount(*table); ++i) {
    if (table->entries[i].resourceHandle == resHandle) {
      *entry = table->entries[i];
      return kStatusSuccess;
    }
  }
  LogMessage(2, "Config entry not found for res Handle %d.", static_cast<int>(resHandle));
  return kStatusNotFound;
}

}  // namespace kad
