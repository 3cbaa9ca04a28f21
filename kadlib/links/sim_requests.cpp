#include "kadlib/links/sim_requests.h"

#include "platform/function_trace.h"

namespace kad {
namespace {

inline constexpr StatusCode kSimNoBattery = 101;
inline constexpr StatusCode kSimBatteryUnavailable = 110;

}  // namespace

StatusCode KadSimRequest(const SimRequestRow& row, void* in, void* out) {
  const platform::FunctionTrace trace(row.name);
  // A call without an input record (or without an output record) may be passed none, as in
  // hardware mode.
  if ((row.inputSize != 0 && in == nullptr) || (row.recordSize != 0 && out == nullptr)) {
    return kStatusInvalidInput;
  }
  std::size_t dataSize = 0;
  StatusCode status = sim_ioctl(static_cast<std::uint32_t>(row.index),
                                {static_cast<const std::uint8_t*>(in), row.inputSize},
                                {static_cast<std::uint8_t*>(out), row.recordSize}, &dataSize);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR[%d]: Failed to execute sim_ioctl", static_cast<int>(status));
  }
  if (dataSize != 0 && dataSize != row.answerSize) {
    LogMessage(2, "ERROR : Received error from simulator ");
    LogMessage(4, "actualOutDataSize[%d]--outDataSize[%d]", static_cast<int>(dataSize),
               static_cast<int>(row.answerSize));
  }
  if (row.batteryCodes && (status == kSimNoBattery || status == kSimBatteryUnavailable)) {
    status = kStatusSimBatteryAbsent;
  }
  return status;
}

}  // namespace kad
