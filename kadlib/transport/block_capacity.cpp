#include "kadlib/transport/block_capacity.h"

#include "kadlib/transport/command_set.h"
#include "platform/log.h"
#include "wire/byte_order.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kLbaBeyondReadCapacity10 = 0xFFFFFFFF;

}  // namespace

StatusCode ReadBlockCapacity(std::uint8_t ctlrId, std::uint32_t handle, bool throughController,
                             const char* beyond10Note, BlockCapacity* capacity,
                             CapacityRead* failedRead) {
  *capacity = {};
  std::uint8_t short10[8];
  wire::IoaStatus status{};
  StatusCode result = KadReadCapacity(ctlrId, handle, short10, &status, throughController);
  if (result != kStatusSuccess) {
    *failedRead = CapacityRead::kReadCapacity10;
    return result;
  }
  capacity->lastLba = wire::GetBe32(short10, 0);
  capacity->blockLength = wire::GetBe32(short10, 4);
  capacity->beyondReadCapacity10 = capacity->lastLba == kLbaBeyondReadCapacity10;
  if (!capacity->beyondReadCapacity10) return kStatusSuccess;
  if (beyond10Note != nullptr) LogMessage(4, "%s", beyond10Note);
  std::uint8_t long16[32];
  result = KadReadCapacity16(ctlrId, handle, long16, &status, throughController);
  if (result != kStatusSuccess) {
    *failedRead = CapacityRead::kReadCapacity16;
    return result;
  }
  capacity->lastLba = wire::GetBe64(long16, 0);
  capacity->blockLength = wire::GetBe32(long16, 8);
  return kStatusSuccess;
}

}  // namespace kad
