// The library's command builders: each fills one command block, picks the request type, target
// and direction, and sends it on the controller's open device (the calling operation holds the
// controller's access frame). Builders return the transport's status unchanged and never retry.
#pragma once

#include <cstdint>
#include <span>

#include "kadlib/transport/vd_info.h"
#include "kadlib/kadlib.h"
#include "wire/ioa_packet.h"
#include "kadlib/transport/transport.h"

namespace kad {

// An IOA request for data from `handle` (the controller's own handle for its structures): the
// caller fills the command block's first ten bytes, the allocation length goes to bytes 10-13.
StatusCode SendIoaRead(std::uint8_t ctlrId, std::uint32_t handle, Cdb& cdb,
                       std::span<std::uint8_t> data, wire::IoaStatus* status);

// Standard INQUIRY when `page` is 0xFF, else vital product data page `page`; `requestType` is 0
// (through the controller) or 5 (straight to a physical disk). At most 65535 bytes.
inline constexpr std::uint8_t kStandardInquiry = 0xFF;
StatusCode KadScsiInquiry(std::uint8_t ctlrId, std::uint32_t resourceHandle,
                          std::uint8_t requestType, std::uint8_t page,
                          std::span<std::uint8_t> buffer);

inline constexpr std::size_t kModeSenseLength = 255;
// MODE SENSE(6) of the controller's `pageCode` into at least 255 bytes.
StatusCode KadModeSense(std::uint8_t ctlrId, std::uint8_t pageCode, std::span<std::uint8_t> buffer);
// MODE SELECT(6) of `data` (at most 255 bytes) to the controller.
StatusCode KadModeSelect(std::uint8_t ctlrId, std::span<std::uint8_t> data,
                         wire::IoaStatus* status);

// READ CAPACITY (10) into 8 bytes and (16) into 32 bytes; both zero the buffer first.
StatusCode KadReadCapacity(std::uint8_t ctlrId, std::uint32_t handle,
                           std::span<std::uint8_t, 8> data, wire::IoaStatus* status,
                           bool isVirtualDisk);
StatusCode KadReadCapacity16(std::uint8_t ctlrId, std::uint32_t handle,
                             std::span<std::uint8_t, 32> data, wire::IoaStatus* status,
                             bool isVirtualDisk);

StatusCode KadStartStopDevice(std::uint8_t ctlrId, std::uint32_t handle, bool start,
                              wire::IoaStatus* status);
StatusCode KadSendTUR(std::uint8_t ctlrId, std::uint32_t handle);

StatusCode KadReadBuffer(std::uint8_t ctlrId, std::uint32_t offset, std::span<std::uint8_t> buffer,
                         std::uint8_t mode, std::uint8_t bufferId, wire::IoaStatus* status);

// READ or WRITE of `byteLength` bytes from `lba`, in blocks of `blockSize`: the 10-byte form while
// the blocks stay within 32-bit addresses and a 16-bit count, the 16-byte form otherwise.
StatusCode KadReadSectors(std::uint8_t ctlrId, std::uint32_t handle, std::uint64_t lba,
                          std::uint32_t byteLength, std::uint32_t blockSize,
                          std::span<std::uint8_t> buffer, wire::IoaStatus* status);
StatusCode KadWriteSectors(std::uint8_t ctlrId, std::uint32_t handle, std::uint64_t lba,
                           std::span<std::uint8_t> buffer, std::uint32_t byteLength,
                           std::uint32_t blockSize, wire::IoaStatus* status);

inline constexpr std::size_t kDeviceStatusSize = 44;
// The 44-byte device status (0xC2) of a disk or volume; zeroes the buffer first.
StatusCode KadGetDeviceStatus(std::uint8_t ctlrId, std::uint32_t handle,
                              std::span<std::uint8_t, kDeviceStatusSize> buffer,
                              wire::IoaStatus* status);
// Disk state (kPdState*) and volume state (kVdState*) decoded from the device status.
StatusCode KadGetPdState(std::uint8_t ctlrId, std::uint32_t handle, std::uint32_t* state);
StatusCode KadGetVdState(std::uint8_t ctlrId, std::uint32_t handle, std::uint32_t* state);

// Cache mode 1 is "enabled", any other mode 0.
StatusCode KadChangeCacheParameters(std::uint8_t ctlrId, std::uint32_t mode);
StatusCode KadQueryCacheMode(std::uint8_t ctlrId, std::uint32_t* mode);

inline constexpr std::size_t kArrayIdentifierBlockSize = 32;
inline constexpr std::uint8_t kChangeArrayName = 0x40;
inline constexpr std::uint8_t kChangeArrayOrderId = 0x80;
StatusCode KadChangeArrayIdntf(std::uint8_t ctlrId, const VdInfo& vdInfo, std::uint8_t changeType,
                               std::span<const std::uint8_t, kArrayIdentifierBlockSize> block);

StatusCode KadSetAllSupportedDevice(std::uint8_t ctlrId);

// Capability masks and list checks.
StatusCode KadSupportedRaidLevel(std::uint8_t levelCode, std::uint16_t* mask);
StatusCode KadSupportedStripeSize(std::uint16_t capabilityWord, std::uint16_t* mask);
int KadCheckRaidBit(std::uint32_t raidLevel, std::uint16_t mask);
int KadCheckStripeBit(std::uint32_t stripeCode, std::uint16_t mask);
int KadIsSupportedPage(std::uint8_t page, const std::uint8_t* pages, std::size_t count);
int KadIsPresentInList(std::uint32_t value, const std::uint32_t* values, std::size_t count);

// 1 when a rebuild onto `deviceHandle` is running in array `arrayId`, else 0.
int KadIsPdRebuilding(std::uint8_t ctlrId, std::uint32_t deviceHandle, std::uint32_t arrayId);

}  // namespace kad
