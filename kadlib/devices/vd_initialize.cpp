// Quick initialization of an existing virtual disk (index 22): synchronously in the caller's
// call, or in a thread of its own that reports only through its events and the log.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "kadlib/active_calls.h"
#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/devices/vd_init.h"
#include "kadlib/devices/vd_lookup.h"
#include "kadlib/links/fabricated_event.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kInitSynchronous = 0;
inline constexpr std::uint32_t kInitInBackground = 1;
inline constexpr std::uint32_t kQuickInitStarted = 9113;
inline constexpr std::uint32_t kQuickInitCompleted = 9114;

constexpr ArrayConfigReadTexts kReadTexts{"ERROR : Memory Alloc failure in Perform VD Init",
                                          "ERROR : Query Array Config Failed in Perform VD Init"};

// The part of the request the background thread owns: controller and VD id.
struct FastInitArgs {
  std::uint8_t ctlrId;
  std::uint8_t reserved1[3];
  std::uint32_t vdId;
};
static_assert(sizeof(FastInitArgs) == 8);
static_assert(offsetof(VdInitRequest, vdId) == offsetof(FastInitArgs, vdId));

void SendQuickInitEvent(std::uint8_t ctlrId, std::uint32_t vdId, std::uint32_t code,
                        const char* stage) {
  char text[kEventTextSize];
  std::snprintf(text, sizeof(text), "Virtual Disk %d Quick initialization %s",
                static_cast<int>(vdId), stage);
  KadCreateFabricatedEvent(ctlrId, vdId, kEventOperationProgress, kEventDeviceVirtualDisk, 0, 0, 2,
                           code, text);
}

// Starts the volume, then zeroes it between the started and the completed event; the completed
// event is sent whether or not the zeroing succeeded.
StatusCode StartAndInitialize(std::uint8_t ctlrId, std::uint32_t vdId, std::uint32_t vdHandle) {
  wire::IoaStatus status{};
  if (StatusCode s = KadStartStopDevice(ctlrId, vdHandle, true, &status); s != kStatusSuccess) {
    return s;
  }
  SendQuickInitEvent(ctlrId, vdId, kQuickInitStarted, "started");
  const StatusCode result = KadPerformFastInit(ctlrId, vdHandle);
  SendQuickInitEvent(ctlrId, vdId, kQuickInitCompleted, "completed");
  return result;
}

StatusCode FindVd(std::uint8_t ctlrId, std::uint32_t vdId, VdInfo* info) {
  bool partiallyConfigured = false;
  const StatusCode status = KadFindVdInfo(ctlrId, vdId, info, &partiallyConfigured);
  if (status != kStatusSuccess) LogMessage(2, "KadGetVdInfoFromOrderId Failed");
  return status;
}

StatusCode KadFastInitVdisk(const VdInitRequest& request) {
  const platform::FunctionTrace trace(__func__);
  return InControllerFrame(request.ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    VdInfo info{};
    if (StatusCode s = FindVd(ctlrId, request.vdId, &info); s != kStatusSuccess) return s;
    std::unique_ptr<wire::ArrayConfigData> data;
    if (StatusCode s = ReadArrayConfig(ctlrId, kReadTexts, &data); s != kStatusSuccess) {
      return s;
    }
    const wire::ArrayRecord* array = FindArrayRecord(*data, info.arrayId);
    if (array == nullptr) {
      LogMessage(2, "ERROR : No such Vd found");
      return kStatusInvalidInput;
    }
    return StartAndInitialize(ctlrId, request.vdId, array->res_handle);
  });
}

// Ends the background call's count when the thread is done (before its EXIT line).
struct ActiveCallEnd {
  ~ActiveCallEnd() { EndActiveCall(); }
};

void KadFastInitThread(std::unique_ptr<FastInitArgs> args) {
  const platform::FunctionTrace trace(__func__);
  const ActiveCallEnd counted;
  ControllerAccess access;
  if (access.Begin(args->ctlrId, kShareNone) != kStatusSuccess) return;
  VdInfo info{};
  if (FindVd(access.id(), args->vdId, &info) != kStatusSuccess) return;
  if (StartAndInitialize(access.id(), args->vdId, info.resHandle) != kStatusSuccess) {
    LogMessage(2, "ERROR : Quick initialization of Virtual Disk %d failed",
               static_cast<int>(args->vdId));
  }
}

// Hands the request to a thread of its own and returns at once; the caller sees 0 whatever the
// thread then meets. The thread counts as a call in progress until it ends, so KadTerminate is
// refused meanwhile rather than closing the controller's lock and device under it.
StatusCode KadFastInitVdiskAsync(const VdInitRequest& request) {
  const platform::FunctionTrace trace(__func__);
  if (CheckControllerId(request.ctlrId) != kStatusSuccess) return kStatusInvalidInput;
  std::unique_ptr<FastInitArgs> args(new (std::nothrow) FastInitArgs);
  if (!args) {
    LogMessage(2, "ERROR: Failed to allocate Space for Thread args");
    return kStatusSuccess;
  }
  std::memcpy(args.get(), &request, sizeof(FastInitArgs));
  if (BeginActiveCall() != kStatusSuccess) {
    LogMessage(2, "ERROR: Fast Init Thread Create Failed.");
    return kStatusSuccess;
  }
  try {
    std::thread(KadFastInitThread, std::move(args)).detach();
  } catch (const std::system_error&) {
    EndActiveCall();
    LogMessage(2, "ERROR: Fast Init Thread Create Failed.");
  }
  return kStatusSuccess;
}

}  // namespace

StatusCode KadInitializeVolume(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr) return kStatusInvalidInput;
  const auto& request = *static_cast<const VdInitRequest*>(in);
  switch (request.initMode) {
    case kInitSynchronous:
      return KadFastInitVdisk(request);
    case kInitInBackground:
      return KadFastInitVdiskAsync(request);
    default:
      LogMessage(2, "ERROR : invalid Init Mode supplied");
      return kStatusInvalidInput;
  }
}

}  // namespace kad
