// The notification thread: reads the client pipe, one 1032-byte notification at a time, and hands
// each event to the registered callback on this thread, in arrival order.
#include <cstdio>

#include "kadlib/global_config.h"
#include "kadlib/links/aen.h"
#include "kadlib/links/pipe_records.h"
#include "platform/clock.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kEventRecordSize = sizeof(AenEventRecord);
// A read that keeps failing for another reason is tried again, but not in a busy loop.
inline constexpr std::uint32_t kFailedReadPauseMs = 50;

enum class Next { kRead, kEnd };

// A read that could not even start: nothing more will come on this pipe.
bool FailsAtOnce(platform::SysError error) {
  return error == platform::kErrorInvalidHandle || error == platform::kErrorAccessDenied ||
         error == platform::kErrorInvalidParameter;
}

Next Deliver(const AenNotification& notification, std::uint32_t size) {
  LogMessage(4, "KADLIB : AEN Received ");
  if (size != sizeof(AenNotification)) {
    LogMessage(2, "Error in Read Size : AEN Pipe receives %d bytes", static_cast<int>(size));
    return Next::kRead;
  }
  if (notification.kind != kNotificationKind || notification.eventSize != kEventRecordSize) {
    LogMessage(2, "AEN Payload improper");
    return Next::kRead;
  }
  LogMessage(4, "Data read from AEN Pipe %d bytes", static_cast<int>(size));
  const AenCallback callback = gConfig.aenCallback.load();
  if (callback == nullptr) {
    LogMessage(4, "KadLib need to terminate the thread");
    return Next::kEnd;
  }
  AenEventRecord event = notification.event;
  callback(&event);
  return Next::kRead;
}

// The service has gone: the client hears it once, and the registration is over.
void ReportBrokenPipe() {
  LogMessage(2, "ERROR: Communication Pipe with EvtWarden Broken!");
  LogMessage(4, "DEBUG: Terminating Notif thread!!");
  const AenCallback callback = gConfig.aenCallback.load();
  if (callback == nullptr) return;
  AenEventRecord event{};
  event.timeStamp = static_cast<std::uint64_t>(platform::CurrentUnixTime());
  event.ctlrId = kNoControllerId;
  event.eventType = kEventPipeBroken;
  event.severity = 2;
  event.deviceId = 0xFFFFFFFF;
  std::snprintf(event.text, sizeof(event.text), "%s", "Notification pipe broken!!");
  callback(&event);
  LogMessage(4, "KadLib needs to terminate the thread");
  gConfig.aenCallback.store(nullptr);
}

void Serve(platform::PipeHandle pipe, platform::ManualEventHandle stop) {
  for (;;) {
    AenNotification notification{};
    std::uint32_t size = 0;
    const platform::SysError error = platform::PipeRead(
        pipe, {reinterpret_cast<std::uint8_t*>(&notification), sizeof(notification)},
        platform::kPipeWaitForever, &size, stop);
    if (error == platform::kErrorNone) {
      if (Deliver(notification, size) == Next::kEnd) return;
    } else if (error == platform::kErrorOperationAborted) {
      LogMessage(4, "KADLIB : AEN Deregistered! KadLib needs to terminate the thread");
      return;
    } else if (error == platform::kErrorBrokenPipe) {
      ReportBrokenPipe();
      return;
    } else if (FailsAtOnce(error)) {
      LogMessage(2, "ERROR : %d Response from AEN read failed", static_cast<int>(error));
      return;
    } else {
      LogMessage(2, "ERROR : Failed to Get AEN Data");
      platform::SleepMs(kFailedReadPauseMs);
    }
  }
}

}  // namespace

void KadNotificationThread(std::uint32_t generation, void (*started)(void*), void* context) {
  const platform::FunctionTrace trace(__func__);
  const platform::MutexGuard lock(gConfig.aenLock);
  // A deregistration that came first has taken this registration's pipe away already.
  const bool current =
      lock.acquired() && gConfig.aenGeneration == generation && gConfig.aenPipe != nullptr;
  platform::PipeHandle pipe = gConfig.aenPipe;
  platform::ManualEventHandle stop = gConfig.aenStop;
  started(context);
  if (current) Serve(pipe, stop);
}

}  // namespace kad
