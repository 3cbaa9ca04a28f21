// Delivering a fabricated event to the event service: one fresh connection to its main pipe per
// event.
#include "kadlib/global_config.h"
#include "kadlib/links/fabricated_event.h"
#include "kadlib/links/pipe_io.h"
#include "kadlib/links/pipe_records.h"
#include "platform/function_trace.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/pipe.h"

namespace kad {
namespace {

// Wait before the single second connection attempt; the calling thread sleeps through it.
inline constexpr std::uint32_t kRetryWaitMs = 1000;
inline constexpr std::uint32_t kAfterDeliveryMs = 100;

// Connects to the main pipe (once more after a second when the first attempt fails) and writes
// the event; the connection is closed before the caller waits.
StatusCode DeliverEvent(const AenEventRecord& event) {
  PipeConnection pipe;
  if (platform::PipeConnect(gConfig.mainPipeName, platform::PipeAccess::kWrite, pipe.slot()) !=
      platform::kErrorNone) {
    LogMessage(2, "ERROR: Failed to open main pipe for Event despatch.");
    platform::SleepMs(kRetryWaitMs);
    if (platform::PipeConnect(gConfig.mainPipeName, platform::PipeAccess::kWrite, pipe.slot()) !=
        platform::kErrorNone) {
      LogMessage(2, "ERROR: Failed to open main even  after retry.");
      return kStatusRequestFailed;
    }
  }
  LogMessage(4, "Connected to main Pipe successfully");
  MainPipeRequest request{};
  request.source = kMainPipeSource;
  request.request = kMainPipeFabricatedEvent;
  request.clientKind = kMainPipeClientKind;
  request.event = event;
  std::uint32_t written = 0;
  const platform::SysError error = platform::PipeWrite(
      pipe.get(), {reinterpret_cast<const std::uint8_t*>(&request), sizeof(request)}, &written);
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR: Couldnot write eventdata to pipe");
  } else {
    LogMessage(4, "Event data written Successfully");
  }
  return kStatusSuccess;
}

}  // namespace

StatusCode KadSendFabricatedEvent(const AenEventRecord& event) {
  const platform::FunctionTrace trace(__func__);
  const StatusCode delivered = DeliverEvent(event);
  if (delivered != kStatusSuccess) return delivered;
  platform::SleepMs(kAfterDeliveryMs);
  return kStatusSuccess;
}

}  // namespace kad
