// Whether a volume holds partitions: an MBR signature in sector 0 with a used partition entry.
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/volume_capacity.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kSectorSize = 512;
inline constexpr std::size_t kPartitionEntries[] = {446, 462, 478, 494};
inline constexpr std::size_t kPartitionTypeOffset = 4;

// The volume's block length. False when the capacity cannot be read at all.
bool ReadBlockLength(std::uint8_t ctlrId, std::uint32_t vdHandle, std::uint32_t* blockLength) {
  VolumeCapacity capacity{};
  if (KadGetVolumeCapacity(ctlrId, vdHandle, &capacity) != kStatusSuccess) {
    LogMessage(2, "ERROR_: Read Capacity in KadQueryPartitionInfo failed");
    return false;
  }
  if (capacity.fitsReadCapacity10)
    LogMessage(4, "DEBUG__: max LBA not exceeding read_cap 10 limit");
  *blockLength = capacity.blockLength;
  return true;
}

}  // namespace

StatusCode KadQueryPartitionInfo(std::uint8_t ctlrId, std::uint32_t vdHandle,
                                 bool* partitionFound) {
  const platform::FunctionTrace trace(__func__);
  if (partitionFound == nullptr) return kStatusInvalidInput;
  *partitionFound = false;
  std::uint32_t blockLength = 0;
  if (!ReadBlockLength(ctlrId, vdHandle, &blockLength)) return kStatusSuccess;

  std::uint8_t sector[kSectorSize] = {};
  wire::IoaStatus status{};
  const StatusCode result =
      KadReadSectors(ctlrId, vdHandle, 0, kSectorSize, blockLength, sector, &status);
  if (result != kStatusSuccess) {
    LogMessage(2, "ERROR_: Failed to read MBR from the Volume <%x>", vdHandle);
    return result;
  }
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
