#include "kadlib/transport/volume_capacity.h"

#include "platform/function_trace.h"
#include "kadlib/transport/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kLbaBeyondReadCapacity10 = 0xFFFFFFFF;

}  // namespace

StatusCode KadGetVolumeCapacity(std::uint8_t ctlrId, std::uint32_t vdHandle,
                                VolumeCapacity* capacity) {
  const platform::FunctionTrace trace(__func__);
  if (capacity == nullptr) return kStatusInvalidInput;
  *capacity = {};
  std::uint8_t capacity10[8];
  wire::IoaStatus status{};
  const StatusCode result = KadReadCapacity(ctlrId, vdHandle, capacity10, &status, true);
  if (result != kStatusSuccess) return result;
  const std::uint32_t lastLba10 = LoadBe32(capacity10);
  capacity->maxLba = lastLba10;
  capacity->blockLength = LoadBe32(capacity10 + 4);
  capacity->fitsReadCapacity10 = lastLba10 != kLbaBeyondReadCapacity10;
  if (capacity->fitsReadCapacity10) return kStatusSuccess;
  std::uint8_t capacity16[32];
  if (KadReadCapacity16(ctlrId, vdHandle, capacity16, &status, true) != kStatusSuccess) {
    LogMessage(4, "DEBUG__: Read Capacity 16 on the Volume Failed, returning ReadCap 10 data");
    return kStatusSuccess;
  }
  capacity->maxLba = LoadBe64(capacity16);
  capacity->blockLength = LoadBe32(capacity16 + 8);
  return kStatusSuccess;
}

}  // namespace kad
