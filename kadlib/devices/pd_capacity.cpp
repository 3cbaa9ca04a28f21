// A disk's capacity, read twice: through the controller, which gives the size the library works
// with, and straight from the disk through the pipe, which gives its actual size.
#include <limits>

#include "kadlib/devices/pd_props_helpers.h"
#include "platform/function_trace.h"
#include "kadlib/transport/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr double kBytesPerGiB = 1073741824.0;
inline constexpr std::uint32_t kLastLbaTooLarge = 0xFFFFFFFF;

struct Capacity {
  std::uint64_t lastLba = 0;
  std::uint32_t blockLength = 0;
};

enum class Path { kController, kPipe };

// READ CAPACITY (10), and (16) when the last LBA does not fit the 10-byte answer. KadReadCapacity
// sends through the controller for volumes and through the pipe for disks.
StatusCode ReadCapacity(std::uint8_t ctlrId, std::uint32_t resHandle, Path path, Capacity* out) {
  const bool throughController = path == Path::kController;
  std::uint8_t short10[8];
  wire::IoaStatus status{};
  StatusCode result = KadReadCapacity(ctlrId, resHandle, short10, &status, throughController);
  if (result != kStatusSuccess) {
    LogMessage(2, throughController ? "ERROR: Failed to get the device size"
                                    : "ERROR: Failed to get the device actual size");
    return result;
  }
  out->lastLba = LoadBe32(short10);
  out->blockLength = LoadBe32(short10 + 4);
  if (out->lastLba != kLastLbaTooLarge) return kStatusSuccess;
  LogMessage(4, "DEBUG__: max LBA exceeds read cap 10, using read cap 16");
  std::uint8_t long16[32];
  result = KadReadCapacity16(ctlrId, resHandle, long16, &status, throughController);
  if (result != kStatusSuccess) {
    LogMessage(4, throughController ? "DEBUG__: Read Cap 16 Failed."
                                    : "DEBUG__: Read Cap 16 (PIPE) Failed.");
    return result;
  }
  out->lastLba = LoadBe64(long16);
  out->blockLength = LoadBe32(long16 + 8);
  return kStatusSuccess;
}

// Whole GiB, kept in 16 bits; without a block length the block count stands for the size.
std::uint16_t SizeInGiB(const Capacity& c) {
  const std::uint64_t blocks = c.lastLba + 1;
  if (c.blockLength == 0) return static_cast<std::uint16_t>(blocks);
  const double gib = static_cast<double>(blocks) / (kBytesPerGiB / c.blockLength);
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(gib));
}

}  // namespace

StatusCode KadFillPDSizeDetails(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props) {
  const platform::FunctionTrace trace(__func__);
  Capacity capacity;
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
