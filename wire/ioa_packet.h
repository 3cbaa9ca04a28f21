// The two packet forms exchanged with the controller's miniport driver: `IoaRequest` (a SCSI or
// controller command with its status block and data) and `DriverQuery` (a question to the driver
// itself). Both travel in one buffer that serves as input and output of the control request.
// All integers are little-endian; the command block inside is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wire {

#pragma pack(push, 1)

inline constexpr std::uint32_t kPacketHeaderLength = 28;
inline constexpr char kPacketSignature[8] = {'Z', 'T', 'V', 'R', 'A', 'I', 'D', '\0'};
inline constexpr std::uint32_t kIoaControlCode = 0x0F000000;
inline constexpr std::uint32_t kDriverQueryControlCodeBase = 0x0D000000;
inline constexpr std::uint32_t kControllerHandle = 0xFFFFFFFF;

struct PacketHeader {
  std::uint32_t headerLength;  // 28
  char signature[8];           // "ZTVRAID\0"
  std::uint32_t timeout;
  std::uint32_t controlCode;
  std::uint32_t returnCode;
  std::uint32_t length;  // bytes after the header
};
static_assert(sizeof(PacketHeader) == 28);
static_assert(offsetof(PacketHeader, signature) == 4);
static_assert(offsetof(PacketHeader, timeout) == 12);
static_assert(offsetof(PacketHeader, controlCode) == 16);
static_assert(offsetof(PacketHeader, returnCode) == 20);
static_assert(offsetof(PacketHeader, length) == 24);

// Request types of `IoaRequest::requestType`.
inline constexpr std::uint8_t kRequestScsi = 0;      // a SCSI command through the controller
inline constexpr std::uint8_t kRequestIoa = 1;       // a controller (IOA) command
inline constexpr std::uint8_t kRequestPdDirect = 5;  // a SCSI command straight to a physical disk

// Request flags of `IoaRequest::requestFlags`.
inline constexpr std::uint8_t kFlagAlways = 0x08;
inline constexpr std::uint8_t kFlagBasicForm = 0x20;
inline constexpr std::uint8_t kFlagDataOut = 0x80;

inline constexpr std::size_t kStatusBlockLength = 304;
inline constexpr std::size_t kMaxAdditionalData = 255;
inline constexpr std::uint16_t kAdditionalDataOffset = 80;  // counted from offset 32
inline constexpr std::uint32_t kAdditionalDescriptorLength = 16;

// The status block the driver writes back: the IOASC first, its top byte the sense key.
struct IoaStatus {
  std::uint32_t ioasc;
  std::uint8_t reserved4[24];
  std::uint32_t specific;  // logged as the specific value
  std::uint8_t details[272];
};
static_assert(sizeof(IoaStatus) == kStatusBlockLength);
static_assert(offsetof(IoaStatus, specific) == 28);

// The fixed part of a controller request; the data (N bytes) follows at offset 848.
struct IoaRequest {
  PacketHeader header;                 // 0
  std::uint8_t reserved28[12];         // 28
  std::uint32_t resourceHandle;        // 40
  std::uint8_t reserved44[12];         // 44
  std::uint32_t descriptorLength;      // 56: 16 in the additional-data form
  std::uint32_t dataLength;            // 60: N
  std::uint8_t reserved64[8];          // 64
  std::uint16_t statusBlockLength;     // 72: 304
  std::uint16_t reserved74;            // 74
  std::uint16_t additionalDataOffset;  // 76: 80 in the additional-data form
  std::uint16_t additionalDataLength;  // 78
  std::uint8_t reserved80[12];         // 80
  std::uint8_t requestType;            // 92
  std::uint8_t requestFlags;           // 93
  std::uint16_t reserved94;            // 94
  std::uint8_t cdb[16];                // 96
  std::uint8_t additionalData[432];    // 112..543
  IoaStatus status;                    // 544
};
static_assert(sizeof(IoaRequest) == 848);
static_assert(offsetof(IoaRequest, resourceHandle) == 40);
static_assert(offsetof(IoaRequest, descriptorLength) == 56);
static_assert(offsetof(IoaRequest, dataLength) == 60);
static_assert(offsetof(IoaRequest, statusBlockLength) == 72);
static_assert(offsetof(IoaRequest, additionalDataOffset) == 76);
static_assert(offsetof(IoaRequest, additionalDataLength) == 78);
static_assert(offsetof(IoaRequest, requestType) == 92);
static_assert(offsetof(IoaRequest, requestFlags) == 93);
static_assert(offsetof(IoaRequest, cdb) == 96);
static_assert(offsetof(IoaRequest, additionalData) == 112);
static_assert(offsetof(IoaRequest, status) == 544);

inline constexpr std::size_t kIoaRequestFixedSize = sizeof(IoaRequest);  // 848

// Driver query opcodes and their answer sizes.
inline constexpr std::uint8_t kQueryDriverVersion = 1;   // 24 bytes
inline constexpr std::uint8_t kQueryPciInformation = 2;  // 256 bytes
inline constexpr std::uint8_t kQueryStatistics = 3;      // 772 bytes
inline constexpr std::uint8_t kQueryRescan = 4;          // 1 byte
inline constexpr std::uint8_t kQueryAdapterId = 5;       // 4 bytes
inline constexpr std::uint8_t kQueryEventDetails = 7;    // 8192 bytes

// Answer size of a driver query opcode, or 0 for an opcode the driver does not know.
constexpr std::uint32_t DriverQueryDataSize(std::uint8_t opcode) {
  switch (opcode) {
    case kQueryDriverVersion:
      return 24;
    case kQueryPciInformation:
      return 256;
    case kQueryStatistics:
      return 772;
    case kQueryRescan:
      return 1;
    case kQueryAdapterId:
      return 4;
    case kQueryEventDetails:
      return 8192;
    default:
      return 0;
  }
}

// A driver query: the header, then D bytes of answer.
struct DriverQuery {
  PacketHeader header;  // control code 0x0D000000 + opcode, length D
};
static_assert(sizeof(DriverQuery) == 28);

#pragma pack(pop)

}  // namespace wire
