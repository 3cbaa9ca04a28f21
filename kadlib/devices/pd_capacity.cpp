// A disk's capacity, read twice: through the controller, which gives the size the library works
// with, and straight from the disk through the pipe, which gives its actual size.
#include <limits>

#include "kadlib/devices/pd_props_helpers.h"
#include "platform/function_trace.h"
#include "kadlib/transport/block_capacity.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr double kBytesPerGiB = 1073741824.0;
enum class Path { kController, kPipe };

// The disk's capacity through the controller (the size the library works with) or through the
// pipe (its actual size).
StatusCode ReadCapacity(std::uint8_t ctlrId, std::uint32_t resHandle, Path path,
                        BlockCapacity* out) {
  const bool throughController = path == Path::kController;
  CapacityRead failedRead;
  const StatusCode result = ReadBlockCapacity(
      ctlrId, resHandle, throughController,
      "DEBUG__: max LBA exceeds read cap 10, using read cap 16", out, &failedRead);
  if (result == kStatusSuccess) return result;
  if (failedRead == CapacityRead::kReadCapacity10) {
    LogMessage(2, throughController ? "ERROR: Failed to get the device size"
                                    : "ERROR: Failed to get the device actual size");
  } else {
    LogMessage(4, throughController ? "DEBUG__: Read Cap 16 Failed."
                                    : "DEBUG__: Read Cap 16 (PIPE) Failed.");
  }
  return result;
}

// Whole GiB, kept in 16 bits; without a block length the block count stands for the size.
std::uint16_t SizeInGiB(const BlockCapacity& c) {
  const std::uint64_t blocks = c.lastLba + 1;
  if (c.blockLength == 0) return static_cast<std::uint16_t>(blocks);
  const double gib = static_cast<double>(blocks) / (kBytesPerGiB / c.blockLength);
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(gib));
}

}  // namespace

StatusCode KadFillPDSizeDetails(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props) {
  const platform::FunctionTrace trace(__func__);
  BlockCapacity capacity;
  StatusCode status = ReadCapacity(ctlrId, resHandle, Path::kController, &capacity);
  if (status != kStatusSuccess) return status;
  props->sizeGB = SizeInGiB(capacity);
  props->maxLba = capacity.lastLba;
  props->blockLength = capacity.blockLength;
  status = ReadCapacity(ctlrId, resHandle, Path::kPipe, &capacity);
  if (status != kStatusSuccess) return status;
  props->actualSizeGB = SizeInGiB(capacity);
  return kStatusSuccess;
}

}  // namespace kad
