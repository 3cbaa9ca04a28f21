#include "kadlib/transport/driver_statistics.h"

#include <algorithm>
#include <cstring>

#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

// The answer: a u32 count, then 12-byte entries of three u32.
inline constexpr std::size_t kEntriesOffset = 4;
// The 772-byte answer is the 4-byte count plus room for 64 of these entries.
inline constexpr std::size_t kEntrySize = 12;

}  // namespace

StatusCode KadGetDriverStatistics(std::uint8_t ctlrId, DriverStatistics* statistics) {
  const platform::FunctionTrace trace(__func__);
  if (statistics == nullptr) return kStatusInvalidInput;
  ZeroedBuffer answer(wire::DriverQueryDataSize(wire::kQueryStatistics));
  if (!answer.ok()) {
    LogMessage(2, "ERROR: failed to allocate memory for get driver stats");
    return kStatusRequestFailed;
  }
  std::memset(statistics, 0, sizeof(*statistics));
  const Cdb cdb{wire::kQueryStatistics};
  const StatusCode result = ztv_query_driver(ctlrId, ControllerDevice(ctlrId), cdb, answer.span());
  if (result != kStatusSuccess) {
    LogMessage(2, "--- ioctl call failed in KadGetDriverStatistics");
    return result;
  }
  const std::size_t room = (answer.size() - kEntriesOffset) / kEntrySize;
  const std::size_t count =
      std::min({std::size_t{wire::GetLe32(answer.span(), 0)}, kDriverStatisticsElements, room});
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kEntriesOffset + kEntrySize * i;
    statistics->first[i] = wire::GetLe32(answer.span(), entry + 4);
    statistics->second[i] = wire::GetLe32(answer.span(), entry + 8);
  }
  return kStatusSuccess;
}

}  // namespace kad
