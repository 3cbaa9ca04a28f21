// The controller's clock: REPORT TIMESTAMP and SET TIMESTAMP (MAINTENANCE IN and OUT, service
// action 0x0F), 12 bytes of parameter data with the milliseconds in bytes 4-9.
#include <algorithm>

#include "kadlib/controller/controller_steps.h"
#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

// Reads and sets the controller's clock through one shared sender, which differs between the two
// uses only in opcode and transfer direction. Reading copies the six time bytes out unchanged,
// while setting joins two 32-bit halves, checks the limit and writes them in the same big-endian
// layout.
inline constexpr std::size_t kTimestampDataSize = 12;
inline constexpr std::size_t kTimeOffset = 4;

StatusCode SendTimestamp(std::uint8_t ctlrId, std::uint8_t opcode,
                         std::span<std::uint8_t, kTimestampDataSize> data, int direction) {
  Cdb cdb{opcode, wire::kActionTimestamp};
  // Command bytes 6 to 9 carry the data length, here 00 00 00 0C. The fixed-extent span makes the
  // buffer match it at compile time.
  wire::PutBe32(cdb, 6, kTimestampDataSize);
  wire::IoaStatus status{};
  return ztv_ioctl(ControllerDevice(ctlrId), wire::kControllerHandle, cdb, wire::kRequestScsi, data,
                   direction, &status);
}

}  // namespace

StatusCode KadGetControllerTime(std::uint8_t ctlrId,
                                std::span<std::uint8_t, kControllerTimeSize> time) {
  const platform::FunctionTrace trace(__func__);
  std::uint8_t data[kTimestampDataSize] = {};
  const StatusCode status = SendTimestamp(ctlrId, wire::kOpMaintenanceIn, data, kDataIn);
  if (status != kStatusSuccess) {
    LogMessage(2, " Controller Time Stamp query Failed");
    return status;
  }
  LogMessage(4, " Controller Time Stamp received Successfully");
  std::copy_n(data + kTimeOffset, kControllerTimeSize, time.begin());
  return kStatusSuccess;
}

StatusCode KadSetControllerTimeStamp(std::uint8_t ctlrId, std::uint32_t low, std::uint32_t high) {
  const platform::FunctionTrace trace(__func__);
  const std::uint64_t milliseconds = (std::uint64_t{high} << 32) | low;
  // The limit is checked before the value is split, because the cast below keeps only 16 bits of
  // the upper half.
  if (milliseconds > kMaxTimeStamp) return kStatusInvalidInput;
  std::uint8_t data[kTimestampDataSize] = {};
  // With high 1 and low 2, bytes 4 to 9 become 00 01 00 00 00 02.
  wire::PutBe16(data, kTimeOffset, static_cast<std::uint16_t>(milliseconds >> 32));
  wire::PutBe32(data, kTimeOffset + 2, static_cast<std::uint32_t>(milliseconds));
  return SendTimestamp(ctlrId, wire::kOpMaintenanceOut, data, kDataOut);
}

}  // namespace kad
