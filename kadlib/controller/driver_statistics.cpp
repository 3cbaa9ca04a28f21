/*
 * Fetches the miniport driver's statistics with one query and unpacks the little-endian answer
 * into two parallel arrays, indexed by the entry's position in the answer.
 */
#include "kadlib/controller/driver_statistics.h"

#include <algorithm>

#include "kadlib/global_config.h"
#include "kadlib/trace.h"
#include "kadlib/transport/byte_order.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

// The answer: a u32 count, then 12-byte entries.
inline constexpr std::size_t kStatisticsSize = 772;
inline constexpr std::size_t kEntriesOffset = 4;
// The answer has room for 64 entries: 4 + 64 * 12 = 772.
inline constexpr std::size_t kEntrySize = 12;

}  // namespace

StatusCode KadGetDriverStatistics(std::uint8_t ctlrId, DriverStatistics* stats) {
  const FunctionTrace trace(__func__);
  if (stats == nullptr) return kStatusInvalidInput;
  ZeroedBuffer answer(kStatisticsSize);
  if (!answer.ok()) {
    LogMessage(2, "ERROR: failed to allocate memory for get driver stats");
    return kStatusRequestFailed;
  }
  *stats = {};
  const Cdb cdb{kQueryStatistics};
  const StatusCode status = ztv_query_driver(ctlrId, ControllerDevice(ctlrId), cdb, answer.span());
  if (status != kStatusSuccess) {
    LogMessage(4, "--- ioctl call failed in KadGetDriverStatistics");
    return status;
  }
  // The driver's count is cut to the 8 slots of each array: a count of 20 still fills just entries
  // 0-7.
  const std::size_t count =
      std::min<std::size_t>(LoadLe32(answer.data()), kMaxVirtualDisks);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = answer.data() + kEntriesOffset + kEntrySize * i;
    // Bytes 0-3 of an entry are skipped; for i = 1 the entry starts at 16 and its values come from
    // 20 and 24.
    stats->first[i] = LoadLe32(entry + 4);
    stats->second[i] = LoadLe32(entry + 8);
  }
  return kStatusSuccess;
}

}  // namespace kad
