#include <algorithm>

#include "kadlib/devices/vd_init.h"
#include "platform/function_trace.h"
#include "kadlib/transport/block_capacity.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kZeroedBytes = 0x800000;  // at each end of the volume
inline constexpr std::uint32_t kChunkBytes = 0x1A000;

// Unlike the other capacity readers a failed READ CAPACITY (16) ends the initialization, which
// cannot know where the end is.
StatusCode ReadGeometry(std::uint8_t ctlrId, std::uint32_t vdHandle, BlockCapacity* geometry) {
  CapacityRead failedRead;
  const StatusCode result =
      ReadBlockCapacity(ctlrId, vdHandle, true, nullptr, geometry, &failedRead);
  if (result == kStatusSuccess) return result;
  LogMessage(2, failedRead == CapacityRead::kReadCapacity10
                    ? "VdRead Capacity failed in create Vd."
                    : "DEBUG__: Read Cap 16  Failed. Can not Continue");
  return result;
}

}  // namespace

StatusCode KadPerformFastInit(std::uint8_t ctlrId, std::uint32_t vdHandle) {
  const platform::FunctionTrace trace(__func__);
  LogMessage(4, "in Fast Create vd");
  BlockCapacity geometry;
  if (StatusCode s = ReadGeometry(ctlrId, vdHandle, &geometry); s != kStatusSuccess) return s;
  const std::uint64_t last = geometry.lastLba;
  const std::uint32_t block = geometry.blockLength;
  // Every write must cover at least one whole block: without a block length no block count can
  // be formed (the arithmetic below would divide by zero), and with a block longer than a write
  // the LBA would never advance and the end of the volume would be written forever.
  if (block == 0 || block > kChunkBytes) {
    LogMessage(2, "ERROR : Volume reports a block length of %u, Quick initialization skipped",
               block);
    return kStatusInvalidInput;
  }
  const std::uint32_t remainder = kZeroedBytes % kChunkBytes;
  const std::uint32_t chunkCount = (kZeroedBytes - remainder) / kChunkBytes + 1;
  const std::uint32_t blocksPerChunk = kChunkBytes / block;
  ZeroedBuffer zeros(kChunkBytes);
  if (!zeros.ok()) {
    LogMessage(2, "ERROR : Memory Alloc failure in Fast Init");
    return kStatusRequestFailed;
  }
  wire::IoaStatus status{};
  const auto write = [&](std::uint64_t lba, std::uint32_t bytes) {
    return KadWriteSectors(ctlrId, vdHandle, lba, zeros.span(), bytes, block, &status);
  };

  // The end of the volume: full chunks while they fit before the last block, then the rest. The
  // LBA steps on only while the step stays within the volume: a last LBA at the top of the 64-bit
  // range must not wrap it round to the start and zero the whole volume.
  std::uint64_t lba = last - kZeroedBytes / block + 1;
  while (lba <= last) {
    const bool fullChunk = (last - lba) * block >= kChunkBytes;
    if (StatusCode s = write(lba, fullChunk ? kChunkBytes : remainder); s != kStatusSuccess) {
      return s;
    }
    if (last - lba < blocksPerChunk) break;
    lba += blocksPerChunk;
  }
  // The start of the volume: full chunks, the last one carrying the rest.
  for (std::uint32_t i = 0; i < chunkCount; ++i) {
    const std::uint32_t bytes = i + 1 == chunkCount ? remainder : kChunkBytes;
    if (StatusCode s = write(std::uint64_t{i} * blocksPerChunk, bytes); s != kStatusSuccess) {
      return s;
    }
  }
  return kStatusSuccess;
}

}  // namespace kad
