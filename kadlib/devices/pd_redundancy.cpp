// A disk's link speed and SAS address from the controller's redundancy information: fabric
// descriptors, each with elements; phy elements (type 1) carry the negotiated link rate, SAS
// address elements (type 3) the address entry.
#include <cstring>
#include <span>

#include "kadlib/devices/pd_props_helpers.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

inline constexpr std::size_t kRedundancyInfoSize = 1036;
inline constexpr std::size_t kDescriptorCountOffset = 11;
inline constexpr std::size_t kFirstDescriptorOffset = 12;
inline constexpr std::size_t kDescriptorHeaderLength = 8;
inline constexpr std::size_t kElementHeaderLength = 8;
inline constexpr std::size_t kSasAddressEntryLength = 16;
inline constexpr std::uint8_t kPhyElement = 1;
inline constexpr std::uint8_t kSasAddressElement = 3;

// SAS negotiated link rates 8, 9 and 10 are 1.5, 3.0 and 6.0 Gb/s.
std::uint32_t LinkSpeedOf(std::uint8_t negotiatedRate) {
  switch (negotiatedRate) {
    case 8:
      return 1;
    case 9:
      return 2;
    case 10:
      return 3;
    default:
      return 0;
  }
}

// Every phy element sets the link speed, so the last one decides; the first SAS address element
// gives the address.
void ReadElement(const std::uint8_t* element, std::size_t length, PdProps* props) {
  const std::uint8_t type = element[4] >> 4;
  if (type == kPhyElement) props->linkSpeed = LinkSpeedOf(element[7] & 0x0F);
  if (type == kSasAddressElement && props->sasAddressCount == 0 &&
      length >= kElementHeaderLength + kSasAddressEntryLength) {
    std::memcpy(props->sasAddress[0], element + kElementHeaderLength, kSasAddressEntryLength);
    props->sasAddressCount = 1;
  }
}

// Walks the descriptors and their elements by their own lengths, never past the reply.
void ReadDescriptors(std::span<const std::uint8_t> reply, PdProps* props) {
  std::size_t at = kFirstDescriptorOffset;
  for (std::size_t d = 0; d < reply[kDescriptorCountOffset]; ++d) {
    if (at + kDescriptorHeaderLength > kRedundancyInfoSize) return;
    const std::size_t length = wire::GetLe16(reply, at);
    if (length < kDescriptorHeaderLength || at + length > kRedundancyInfoSize) return;
    const std::size_t elements = wire::GetLe16(reply, at + 6);
    std::size_t e = at + kDescriptorHeaderLength;
    for (std::size_t i = 0; i < elements; ++i) {
      if (e + kElementHeaderLength > at + length) break;
      const std::size_t elementLength = wire::GetLe16(reply, e);
      if (elementLength < kElementHeaderLength || e + elementLength > at + length) break;
      ReadElement(reply.data() + e, elementLength, props);
      e += elementLength;
    }
    at += length;
  }
}

}  // namespace

StatusCode KadFillRedundancyInfo(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props) {
  const platform::FunctionTrace trace(__func__);
  ZeroedBuffer reply(kRedundancyInfoSize);
  if (!reply.ok()) {
    LogMessage(2, "malloc failed");
    return kStatusRequestFailed;
  }
  Cdb cdb{wire::kOpServiceAction, wire::kActionQueryRedundancyInfo};
  wire::PutBe32(cdb, 6, resHandle);
  const StatusCode status =
      SendIoaRead(ctlrId, wire::kControllerHandle, cdb, reply.span(), nullptr);
  if (status != kStatusSuccess) {
    LogMessage(2, "--- Query Redundancy Info  returned %d", static_cast<int>(status));
    return status;
  }
  ReadDescriptors(reply.span(), props);
  return kStatusSuccess;
}

}  // namespace kad
