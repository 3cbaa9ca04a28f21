// Whether a volume holds partitions: an MBR signature in its first 512 bytes with a used
// partition entry.
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/volume_capacity.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kSectorSize = 512;
// Larger blocks than any volume has; a block length beyond it is not believed.
inline constexpr std::uint32_t kMaxBlockLength = 65536;
// Offsets of the four 16-byte entries of an MBR partition table: 446 + 16 = 462, and the last one
// ends at 510, where the signature begins.
inline constexpr std::size_t kPartitionEntries[] = {446, 462, 478, 494};
// The type byte of entry 0 is thus byte 450 of the sector; a type of 0 marks an unused entry.
inline constexpr std::size_t kPartitionTypeOffset = 4;

StatusCode ReadBlockLength(std::uint8_t ctlrId, std::uint32_t vdHandle,
                           std::uint32_t* blockLength) {
  VolumeCapacity capacity{};
  const StatusCode status = KadGetVolumeCapacity(ctlrId, vdHandle, &capacity);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR_: Read Capacity in KadQueryPartitionInfo failed");
    return status;
  }
  if (capacity.fitsReadCapacity10)
    LogMessage(4, "DEBUG__: max LBA not exceeding read_cap 10 limit");
  if (capacity.blockLength == 0 || capacity.blockLength > kMaxBlockLength) {
    LogMessage(2, "ERROR_: Block length <%u> of the Volume can not be read", capacity.blockLength);
    return kStatusRequestFailed;
  }
  *blockLength = capacity.blockLength;
  return kStatusSuccess;
}

}  // namespace

StatusCode KadQueryPartitionInfo(std::uint8_t ctlrId, std::uint32_t vdHandle,
                                 bool* partitionFound) {
  const platform::FunctionTrace trace(__func__);
  if (partitionFound == nullptr) return kStatusInvalidInput;
  *partitionFound = false;
  std::uint32_t blockLength = 0;
  StatusCode result = ReadBlockLength(ctlrId, vdHandle, &blockLength);
  if (result != kStatusSuccess) return result;

  // Whole blocks, at least one: 512 bytes of a volume with larger blocks are its first block's
  // start, and a read of less than a block would be a read of nothing.
  const std::uint32_t blocks = (kSectorSize + blockLength - 1) / blockLength;
  ZeroedBuffer buffer(std::size_t{blocks} * blockLength);
  if (!buffer.ok()) return kStatusRequestFailed;
  wire::IoaStatus status{};
  result = KadReadSectors(ctlrId, vdHandle, 0, blocks * blockLength, blockLength, buffer.span(),
                          &status);
  if (result != kStatusSuccess) {
    LogMessage(2, "ERROR_: Failed to read MBR from the Volume <%x>", vdHandle);
    return result;
  }
  const std::uint8_t* sector = buffer.data();
  if (sector[510] != 0x55 || sector[511] != 0xAA) {
    LogMessage(4, "DEBUG: No MBR information detected on Volume");
    return kStatusSuccess;
  }
  for (std::size_t entry : kPartitionEntries) {
    const std::uint8_t type = sector[entry + kPartitionTypeOffset];
    if (type != 0) {
      LogMessage(4, "DEBUG__: Partition type <%x> , detected", type);
      *partitionFound = true;
    }
  }
  if (!*partitionFound) LogMessage(4, "DEBUG: No partition on VDisk.");
  return kStatusSuccess;
}

}  // namespace kad
