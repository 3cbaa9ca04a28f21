// Controller (IOA) commands of the command set: device status, cache settings, the array
// identifier change and the set-all-supported-devices request.
#include <algorithm>

#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

inline constexpr std::size_t kCacheModeAnswerSize = 16;
inline constexpr std::uint32_t kLongTimeout = 120;

StatusCode SendIoa(std::uint8_t ctlrId, std::uint32_t handle, const Cdb& cdb,
                   std::span<std::uint8_t> data, int direction, wire::IoaStatus* status) {
  wire::IoaStatus own{};
  return ztv_ioctl(ControllerDevice(ctlrId), handle, cdb, wire::kRequestIoa, data, direction,
                   status != nullptr ? status : &own);
}

}  // namespace

StatusCode SendIoaRead(std::uint8_t ctlrId, std::uint32_t handle, Cdb& cdb,
                       std::span<std::uint8_t> data, wire::IoaStatus* status) {
  wire::PutBe32(cdb, 10, static_cast<std::uint32_t>(data.size()));
  return SendIoa(ctlrId, handle, cdb, data, kDataIn, status);
}

StatusCode KadGetDeviceStatus(std::uint8_t ctlrId, std::uint32_t handle,
                              std::span<std::uint8_t, kDeviceStatusSize> buffer,
                              wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  std::fill(buffer.begin(), buffer.end(), 0);
  Cdb cdb{wire::kOpDeviceStatus};
  return SendIoaRead(ctlrId, handle, cdb, buffer, status);
}

StatusCode KadChangeCacheParameters(std::uint8_t ctlrId, std::uint32_t mode) {
  const platform::FunctionTrace trace(__func__);
  const Cdb cdb{wire::kOpServiceAction, wire::kActionChangeCacheParameters,
                static_cast<std::uint8_t>(mode == 1 ? 0x00 : 0x10)};
  const StatusCode status = SendIoa(ctlrId, wire::kControllerHandle, cdb, {}, kNoData, nullptr);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : IOA Service action change Cache Parameter Failed");
  }
  return status;
}

StatusCode KadQueryCacheMode(std::uint8_t ctlrId, std::uint32_t* mode) {
  const platform::FunctionTrace trace(__func__);
  if (mode == nullptr) return kStatusInvalidInput;
  Cdb cdb{wire::kOpServiceAction, wire::kActionQueryCacheMode};
  std::uint8_t answer[kCacheModeAnswerSize] = {};
  const StatusCode status = SendIoaRead(ctlrId, wire::kControllerHandle, cdb, answer, nullptr);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to query Controller cache Param.");
    return status;
  }
  *mode = answer[4] == 0 ? 1 : 0;
  return kStatusSuccess;
}

StatusCode KadChangeArrayIdntf(std::uint8_t ctlrId, const VdInfo& vdInfo, std::uint8_t changeType,
                               std::span<const std::uint8_t, kArrayIdentifierBlockSize> block) {
  const platform::FunctionTrace trace(__func__);
  Cdb cdb{wire::kOpChangeArrayIdentifier, changeType};
  wire::PutBe16(cdb, 2, vdInfo.arrayId);
  wire::IoaStatus status{};
  const StatusCode result =
      ztv_ioctl_with_addl(ControllerDevice(ctlrId), wire::kControllerHandle, cdb, wire::kRequestIoa,
                          {}, kNoData, &status, kLongTimeout, 1, block);
  if (result != kStatusSuccess) LogMessage(2, "ERROR : Failed to change VD Order Id");
  return result;
}

StatusCode KadSetAllSupportedDevice(std::uint8_t ctlrId) {
  const platform::FunctionTrace trace(__func__);
  const Cdb cdb{wire::kOpSetAllSupportedDevices, 0x80};
  const StatusCode status = SendIoa(ctlrId, wire::kControllerHandle, cdb, {}, kDataOut, nullptr);
  if (status != kStatusSuccess) LogMessage(4, "--- ioctl call failed in KadSetAllSupportedDevice");
  return status;
}

}  // namespace kad
