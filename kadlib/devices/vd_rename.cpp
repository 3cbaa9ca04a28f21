// Renaming a virtual disk (index 17): Change Array Identifier with the set-name flag and the new
// name in bytes 16-31 of its parameter block.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller_frame.h"
#include "kadlib/devices/vd_events.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::size_t kNameOffset = 16;
static_assert(kNameOffset + kMaxVdNameLength == kArrayIdentifierBlockSize);

// A refused change is the caller's to know: its status is returned and the mask stays 0.
StatusCode Rename(std::uint8_t ctlrId, const VdSetRequest& request, std::uint16_t* changedMask) {
  VdInfo info{};
  bool partiallyConfigured = false;
  const StatusCode status = KadFindVdInfo(ctlrId, request.vdId, &info, &partiallyConfigured);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : KadGetVdInfoFromOrderId Failed");
    return status;
  }
  if ((request.setMask & kVdSetName) == 0) return kStatusSuccess;
  const std::size_t length = strnlen(request.vdName, sizeof(request.vdName));
  if (length > kMaxVdNameLength) return kStatusInvalidInput;
  std::uint8_t block[kArrayIdentifierBlockSize] = {};
  std::memcpy(block + kNameOffset, request.vdName, length);
  const StatusCode changed = KadChangeArrayIdntf(ctlrId, info, kChangeArrayName, block);
  if (changed != kStatusSuccess) return changed;
  *changedMask |= kVdSetName;
  char name[kMaxVdNameLength + 1] = {};
  std::memcpy(name, request.vdName, length);
  SendVdNameChangedEvent(ctlrId, request.vdId, name);
  return kStatusSuccess;
}

}  // namespace

StatusCode KadSetVdiskProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  std::uint16_t changedMask = 0;
  const StatusCode status = InControllerFrame<VdSetRequest>(in, [&](const VdSetRequest& request) {
    return Rename(request.ctlrId, request, &changedMask);
  });
  std::memcpy(out, &changedMask, sizeof(changedMask));
  return status;
}

}  // namespace kad
