#include "kadlib/devices/enclosure_services.h"

#include <algorithm>

#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

inline constexpr std::uint8_t kPageCodeValid = 0x01;
inline constexpr std::uint8_t kPageFormat = 0x10;
inline constexpr std::size_t kEnclosureDescriptorsOffset = 8;

// Additional element status descriptors: byte 0 invalid (bit 7), element index present (bit 4),
// protocol (low nibble); byte 1 the length after it; byte 3 the element index; for SAS, byte 5
// the descriptor type in bits 6-7 and byte 7 the device slot number.
inline constexpr std::uint8_t kInvalid = 0x80;
inline constexpr std::uint8_t kElementIndexPresent = 0x10;
inline constexpr std::uint8_t kSasProtocol = 0x06;
// A byte below 64 has bits 6-7 clear, so one comparison tests the descriptor type.
inline constexpr std::uint8_t kDeviceSlotDescriptorLimit = 64;  // descriptor type 0
inline constexpr std::size_t kSlotDescriptorFields = 8;

}  // namespace

StatusCode KadDiscoverEnclosures(std::uint8_t ctlrId, EnclosureList* enclosures) {
  const platform::FunctionTrace trace(__func__);
  *enclosures = {};
  auto table = MakeZeroed<wire::ConfigTable>();
  if (!table) return kStatusRequestFailed;
  const StatusCode status = KadGetConfigTbl(ctlrId, table.get());
  if (status != kStatusSuccess) return status;
  KadGetEnclosureList(ctlrId, *table, enclosures);
  return kStatusSuccess;
}

StatusCode KadSesTransfer(std::uint8_t ctlrId, std::uint32_t enclosureHandle, std::uint8_t page,
                          std::span<std::uint8_t> data, bool write) {
  const platform::FunctionTrace trace(__func__);
  if (data.size() > 0xFFFF) return kStatusInvalidInput;
  Cdb cdb{};
  if (write) {
    cdb[0] = wire::kOpSendDiagnostic;
    cdb[1] = kPageFormat;
  } else {
    std::fill(data.begin(), data.end(), 0);
    cdb[0] = wire::kOpReceiveDiagnostic;
    cdb[1] = kPageCodeValid;
    cdb[2] = page;
  }
  wire::PutBe16(cdb, 3, static_cast<std::uint16_t>(data.size()));
  wire::IoaStatus status{};
  const StatusCode result =
      ztv_ioctl(ControllerDevice(ctlrId), enclosureHandle, cdb, wire::kRequestScsi, data,
                write ? kDataOut : kDataIn, &status);
  if (result != kStatusSuccess) LogMessage(2, "ERROR : failed to query Diagnostics page 02 ");
  return result;
}

bool SesPageListed(std::span<const std::uint8_t> supported, std::uint8_t page) {
  if (supported.size() < 4) return false;
  const std::size_t count =
      std::min<std::size_t>(wire::GetBe16(supported, 2), supported.size() - 4);
  const std::span<const std::uint8_t> list = supported.subspan(4, count);
  return std::find(list.begin(), list.end(), page) != list.end();
}

// Keeps a pointer into `configuration`, which must outlive this object. Each early return leaves
// the count at 0.
SesTypeHeaders::SesTypeHeaders(std::span<const std::uint8_t> configuration) {
  if (configuration.size() < kEnclosureDescriptorsOffset) return;
  const std::size_t enclosures = std::size_t{configuration[1]} + 1;  // primary and secondaries
  std::size_t at = kEnclosureDescriptorsOffset;
  std::size_t headers = 0;
  for (std::size_t e = 0; e < enclosures; ++e) {
    if (at + 4 > configuration.size()) return;
    headers += configuration[at + 2];
    // Byte 3 counts what follows the descriptor's first four bytes: with 36 there, a descriptor at
    // 8 puts the next at 48.
    at += std::size_t{configuration[at + 3]} + 4;
  }
  if (at > configuration.size()) return;
  first_ = configuration.data() + at;
  count_ = std::min(headers, (configuration.size() - at) / kSesDescriptorSize);
}

std::size_t SesFirstElementOffset(const SesTypeHeaders& types, std::size_t type) {
  std::size_t offset = kSesPageHeaderSize;
  for (std::size_t t = 0; t < type; ++t)
    offset += kSesDescriptorSize * (1 + types.possibleElements(t));
  return offset + kSesDescriptorSize;
}

bool SesElementStatusOffset(const SesTypeHeaders& types, std::size_t elementIndex,
                            std::size_t* offset) {
  for (std::size_t t = 0; t < types.count(); ++t) {
    if (elementIndex < types.possibleElements(t)) {
      *offset = SesFirstElementOffset(types, t) + kSesDescriptorSize * elementIndex;
      return true;
    }
    // Cannot wrap, as the index is at least this count here. With types of 12 and 2 elements,
    // index 13 becomes 1 in type 1, at offset 68.
    elementIndex -= types.possibleElements(t);
  }
  return false;
}

bool SesSlotElementIndex(std::span<const std::uint8_t> additional, std::uint8_t slot,
                         std::uint8_t* elementIndex) {
  if (additional.size() < kSesPageHeaderSize) return false;
  const std::size_t pageLength = wire::GetBe16(additional, 2);
  // The page length counts the generation code before the descriptors.
  const std::size_t limit = pageLength > 4 ? pageLength - 4 : 0;
  for (std::size_t position = 0; position < limit;) {
    const std::size_t at = kSesPageHeaderSize + position;
    if (at + 2 > additional.size()) return false;
    const std::uint8_t* d = additional.data() + at;
    const std::size_t size = 2 + std::size_t{d[1]};
    if (size >= kSlotDescriptorFields && at + kSlotDescriptorFields <= additional.size() &&
        (d[0] & 0x0F) == kSasProtocol && (d[0] & kInvalid) == 0 &&
        (d[0] & kElementIndexPresent) != 0 && d[5] < kDeviceSlotDescriptorLimit && d[7] == slot) {
      *elementIndex = d[3];
      return true;
    }
    position += size;
  }
  return false;
}

}  // namespace kad
