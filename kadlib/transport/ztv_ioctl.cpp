// The IoaRequest packet: a command block with its status block and data, handed to the miniport
// driver in one buffer that carries the request in and the answer out.
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/function_trace.h"
#include "kadlib/transport/packet_common.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

// The IOASC the way the additional-data form logs it: its bytes reversed.
std::uint32_t ByteSwap32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// What distinguishes the additional-data form from the basic one.
struct AdditionalData {
  // Takes the place of kBasicTimeout in the packet header.
  std::uint32_t timeout;
  // A view of the caller's bytes; BuildRequest copies them into the request, so they need to live
  // only as long as the call.
  std::span<const std::uint8_t> bytes;
};

wire::IoaRequest BuildRequest(std::uint32_t resourceHandle, const Cdb& cdb,
                              std::uint8_t requestType, std::uint32_t dataLength, int direction,
                              const AdditionalData* extra) {
  wire::IoaRequest request{};
  FillPacketHeader(request.header, extra ? extra->timeout : kBasicTimeout, wire::kIoaControlCode,
                   static_cast<std::uint32_t>(wire::kIoaRequestFixedSize) + dataLength -
                       wire::kPacketHeaderLength);
  request.resourceHandle = resourceHandle;
  request.dataLength = dataLength;
  request.statusBlockLength = wire::kStatusBlockLength;
  request.requestType = requestType;
  request.requestFlags = wire::kFlagAlways;
  if (extra == nullptr) request.requestFlags |= wire::kFlagBasicForm;
  if (direction == kDataOut) request.requestFlags |= wire::kFlagDataOut;
  std::memcpy(request.cdb, cdb, sizeof(request.cdb));
  if (extra != nullptr) {
    request.descriptorLength = wire::kAdditionalDescriptorLength;
    request.additionalDataOffset = wire::kAdditionalDataOffset;
    request.additionalDataLength = static_cast<std::uint16_t>(extra->bytes.size());
    std::copy(extra->bytes.begin(), extra->bytes.end(), request.additionalData);
  }
  return request;
}

// Both forms: up to retries + 1 attempts; after a good one the status block and the data are
// copied back (for writes too), after failed ones nothing is.
StatusCode _ztv_ioctl(platform::DeviceHandle device, std::uint32_t resourceHandle, const Cdb& cdb,
                      std::uint8_t requestType, std::span<std::uint8_t> data, int direction,
                      wire::IoaStatus* status, std::uint32_t retries, const AdditionalData* extra) {
  const platform::FunctionTrace trace(__func__);
  KadDumpHex(cdb, sizeof(Cdb), "CDB");
  // The packet's length field counts the fixed part and the data in 32 bits: a longer packet
  // would tell the driver a length it does not have.
  if (data.size() > std::numeric_limits<std::uint32_t>::max() - wire::kIoaRequestFixedSize) {
    return kStatusInvalidInput;
  }

  ZeroedBuffer packet(wire::kIoaRequestFixedSize + data.size());
  if (!packet.ok()) {
    LogMessage(1, "Failed to allocated memory in _ztv_ioctl()");
    return kStatusRequestFailed;
  }
  const wire::IoaRequest request = BuildRequest(
      resourceHandle, cdb, requestType, static_cast<std::uint32_t>(data.size()), direction, extra);
  std::memcpy(packet.data(), &request, sizeof(request));
  std::copy(data.begin(), data.end(), packet.data() + wire::kIoaRequestFixedSize);

  bool delivered = false;
  std::uint32_t bytesReturned = 0;
  for (std::uint32_t attempt = 0; attempt <= retries && !delivered; ++attempt) {
    const platform::SysError error = platform::DeviceControl(device, platform::kIoctlScsiMiniport,
                                                             packet.span(), &bytesReturned);
    delivered = error == platform::kErrorNone;
    if (!delivered) LogDriverFailure(error);
  }
  if (!delivered) return kStatusRequestFailed;

  LogMessage(4, "ZTV_WIN_DRIVER_IOCTL: Success ");
  if (extra != nullptr) {
    LogMessage(4, "ZTV_WIN_DRIVER_IOCTL with Additional Data");
    LogMessage(4, "Bytes returned by DevIoCtrl %d", static_cast<int>(bytesReturned));
  }
  std::memcpy(status, packet.data() + offsetof(wire::IoaRequest, status), sizeof(wire::IoaStatus));
  const std::uint32_t ioasc = status->ioasc;
  if (ioasc != 0) {
    LogMessage(4, "the ioasc value is %x /*ntohs*/ %x Specific %x", ioasc, ioasc, status->specific);
    LogMessage(4, "the ioasc value is %d",
               static_cast<int>(extra != nullptr ? ByteSwap32(ioasc) : ioasc));
  }
  std::copy_n(packet.data() + wire::kIoaRequestFixedSize, data.size(), data.begin());
  if (extra != nullptr && IoascIsFailure(ioasc)) return ioasc;
  return kStatusSuccess;
}

}  // namespace

StatusCode ztv_ioctl(platform::DeviceHandle device, std::uint32_t resourceHandle, const Cdb& cdb,
                     std::uint8_t requestType, std::span<std::uint8_t> data, int direction,
                     wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  if (status == nullptr) return kStatusInvalidInput;
  const StatusCode result =
      _ztv_ioctl(device, resourceHandle, cdb, requestType, data, direction, status, 1, nullptr);
  // A failed transfer brought no status block back: the transport's result stands.
  if (result == kStatusSuccess && IoascIsFailure(status->ioasc)) return status->ioasc;
  return result;
}

StatusCode ztv_ioctl_with_addl(platform::DeviceHandle device, std::uint32_t resourceHandle,
                               const Cdb& cdb, std::uint8_t requestType,
                               std::span<std::uint8_t> data, int direction, wire::IoaStatus* status,
                               std::uint32_t timeout, std::uint32_t retries,
                               std::span<const std::uint8_t> additional) {
  const platform::FunctionTrace trace(__func__);
  if (status == nullptr || additional.size() > wire::kMaxAdditionalData) return kStatusInvalidInput;
  const AdditionalData extra{timeout, additional};
  return _ztv_ioctl(device, resourceHandle, cdb, requestType, data, direction, status, retries,
                    &extra);
}

}  // namespace kad
