#include "kadlib/transport/volume_capacity.h"

#include "kadlib/transport/block_capacity.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {
StatusCode KadGetVolumeCapacity(std::uint8_t ctlrId, std::uint32_t vdHandle,
                                VolumeCapacity* capacity) {
  const platform::FunctionTrace trace(__func__);
  if (capacity == nullptr) return kStatusInvalidInput;
  *capacity = {};
  BlockCapacity read;
  CapacityRead failedRead;
  const StatusCode result = ReadBlockCapacity(ctlrId, vdHandle, true, nullptr, &read, &failedRead);
  if (result != kStatusSuccess && failedRead == CapacityRead::kReadCapacity10) return result;
  if (result != kStatusSuccess) {
    LogMessage(4, "DEBUG__: Read Capacity 16 on the Volume Failed, returning ReadCap 10 data");
  }
  capacity->maxLba = read.lastLba;
  capacity->blockLength = read.blockLength;
  capacity->fitsReadCapacity10 = !read.beyondReadCapacity10;
  return kStatusSuccess;
}

}  // namespace kad
