// Disk and volume states decoded from the device status: bytes 0 to 2, bit by bit, first rule
// that applies.
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"

namespace kad {
namespace {

// Bit 0 is the least significant: Bit(0x08, 3) is true.
constexpr bool Bit(std::uint8_t byte, int bit) { return (byte >> bit) & 1; }

// `ds` may arrive uninitialised because KadGetDeviceStatus zeroes it before sending. Taking it as
// an array reference fixes its length at 44 at compile time.
StatusCode ReadStatus(std::uint8_t ctlrId, std::uint32_t handle,
                      std::uint8_t (&ds)[kDeviceStatusSize], const char* failureText) {
  const StatusCode status = KadGetDeviceStatus(ctlrId, handle, ds, nullptr);
  if (status != kStatusSuccess) LogMessage(2, "%s", failureText);
  return status;
}

}  // namespace

// The state is set to failed before the read, so a disk whose status can't be fetched is left as
// failed beside the error code.
StatusCode KadGetPdState(std::uint8_t ctlrId, std::uint32_t handle, std::uint32_t* state) {
  const platform::FunctionTrace trace(__func__);
  if (state == nullptr) return kStatusInvalidInput;
  *state = kPdStateFailed;
  std::uint8_t ds[kDeviceStatusSize];
  const StatusCode status = ReadStatus(ctlrId, handle, ds, "ERROR : Failed to get Device Status");
  if (status != kStatusSuccess) return status;
  // The order of the tests decides when several bits are set: a first byte of 0x0C has bits 3 and
  // 2, and gives missing, not failed.
  if (Bit(ds[0], 3)) {
    *state = kPdStateMissing;
  } else if (Bit(ds[0], 2) || Bit(ds[0], 6) || Bit(ds[0], 5) || Bit(ds[2], 7)) {
    *state = kPdStateFailed;
  } else if (Bit(ds[1], 7)) {
    *state = kPdStateProtected;
  } else {
    *state = kPdStateActive;
  }
  return kStatusSuccess;
}

// Optimal is the starting value and stays when no tested bit is set. It is also what `state` holds
// after a failed read, so callers must look at the returned status first.
StatusCode KadGetVdState(std::uint8_t ctlrId, std::uint32_t handle, std::uint32_t* state) {
  const platform::FunctionTrace trace(__func__);
  if (state == nullptr) return kStatusInvalidInput;
  *state = kVdStateOptimal;
  std::uint8_t ds[kDeviceStatusSize];
  const StatusCode status = ReadStatus(ctlrId, handle, ds, "ERROR : Failed to get Volume Status");
  if (status != kStatusSuccess) return status;
  // Failure outranks the bits of byte 2, and there resuming is tested before suspended: with ds[2]
  // at 0x60, bits 5 and 6 are both set and the volume counts as rebuilding.
  if (Bit(ds[0], 4) || Bit(ds[1], 7)) {
    LogMessage(4, "Vd is non-Functional or read-write protected");
    *state = kVdStateFailed;
  } else if (Bit(ds[2], 5)) {
    LogMessage(4, "Protection Level is being resumed");
    *state = kVdStateRebuilding;
  } else if (Bit(ds[2], 6)) {
    LogMessage(4, "Protection Level is Suspended");
    *state = kVdStateDegraded;
  } else if (Bit(ds[2], 4)) {
    LogMessage(4, "Vd is Running with a degraded operation State");
    *state = kVdStateDegraded;
  }
  return kStatusSuccess;
}

}  // namespace kad
