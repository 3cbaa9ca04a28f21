// The cache battery's properties (index 44), from the controller's 128-byte battery answer.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"
#include "wire/opcodes.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

// Fetches the fixed-size battery record with one read and unpacks it into the caller's structure.
// The entry point clears the output before opening a read-only controller frame, and the unpacking
// step runs only after a successful read. A failed request therefore returns its status together
// with a zeroed record.
inline constexpr std::size_t kBatteryAnswerSize = 128;

// Answer byte 4: 0 and 1 are reported as type 0, 3 as type 1, every other code as type 2.
std::uint32_t BatteryType(std::uint8_t code) {
  if (code <= 1) return 0;
  return code == 3 ? 1 : 2;
}

// The array-reference parameter fixes the size at 128 bytes, so the constant offsets, the highest
// being 68, stay inside the answer. Text fields are copied as raw bytes and no terminator is added
// here. The 16-bit values are little-endian: bytes 2C 01 at offset 48 give a timeToReplace of 300.
void FillBatteryProps(const std::uint8_t (&a)[kBatteryAnswerSize], BatteryProps* props) {
  props->chargeStatus = a[6];
  props->batteryStatus = a[5];
  props->batteryType = BatteryType(a[4]);
  std::memcpy(props->installDate, a + 8, 8);
  std::memcpy(props->serialNumber, a + 16, 16);
  std::memcpy(props->countryOfOrigin, a + 32, 2);
  std::memcpy(props->productNumber, a + 34, 6);
  std::memcpy(props->modelNumber, a + 40, 8);
  props->timeToReplace = wire::GetLe16(a, 48);
  props->lifeTime = a[52];
  props->chargeRemaining = a[53];
  props->replacement = a[54];
  props->runTime = wire::GetLe16(a, 56);
  props->capacity = wire::GetLe16(a, 60);
  props->designVoltage = a[64];
  props->voltage = a[67];
  props->minTemperature = a[65];
  props->maxTemperature = a[66];
  props->temperature = a[68];
}

}  // namespace

StatusCode KadGetBatryProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  auto* props = static_cast<BatteryProps*>(out);
  // Both pointers are tested before the output is cleared, since clearing writes through props.
  if (request == nullptr || props == nullptr) return kStatusInvalidInput;
  *props = {};
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    std::uint8_t answer[kBatteryAnswerSize] = {};
    Cdb cdb{wire::kOpServiceAction, wire::kActionBatteryInformation};
    const StatusCode status = SendIoaRead(ctlrId, wire::kControllerHandle, cdb, answer, nullptr);
    if (status != kStatusSuccess) {
      LogMessage(2, "--- ioctl call failed in KadGetBatteryProperties");
      return status;
    }
    FillBatteryProps(answer, props);
    return kStatusSuccess;
  });
}

}  // namespace kad
