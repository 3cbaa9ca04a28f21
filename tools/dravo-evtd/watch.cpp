#include "tools/dravo-evtd/watch.h"

#include <atomic>
#include <cinttypes>

#include "platform/clock.h"

namespace evtd {
namespace {

constexpr std::uint32_t kPollMs = 100;

std::FILE* gOut = nullptr;
std::atomic<bool> gServiceGone{false};

void OnEvent(kad::AenEventRecord* event) {
  PrintEvent(*event, gOut);
  if (event->eventType == kad::kEventPipeBroken) gServiceGone.store(true);
}

}  // namespace

void PrintEvent(const kad::AenEventRecord& event, std::FILE* out) {
  const platform::LocalTime at = platform::LocalTimeAt(static_cast<std::int64_t>(event.timeStamp));
  char controller[8] = "-";
  if (event.ctlrId != kad::kNoControllerId) {
    std::snprintf(controller, sizeof controller, "ctlr%u", static_cast<unsigned>(event.ctlrId));
  }
  char device[16] = "-";
  if (event.deviceId != 0xFFFFFFFF) std::snprintf(device, sizeof device, "0x%08X", event.deviceId);
  std::fprintf(out, "%02d/%02d/%04d %02d:%02d:%02d  %-6s severity %u  code %u  device %s  %.511s\n",
               at.month, at.day, at.year, at.hour, at.minute, at.second, controller, event.severity,
               event.eventCode, device, event.text);
  std::fflush(out);
}

int Watch(const volatile std::sig_atomic_t& stop, std::FILE* out, std::FILE* err) {
  gOut = out;
  gServiceGone.store(false);
  kad::KadInitInput init{"dravo-evtd"};
  kad::StatusCode status = KadInvokeMethod(kad::kApiInit, &init, nullptr);
  if (status != kad::kStatusSuccess) {
    std::fprintf(err, "dravo-evtd: the library could not be opened (0x%08X)\n", status);
    return 1;
  }
  kad::AenRegisterInput input{};
  input.callback = OnEvent;
  status = KadInvokeMethod(kad::kApiRegisterAen, &input, nullptr);
  if (status != kad::kStatusSuccess) {
    std::fprintf(err, "dravo-evtd: registration for events failed (0x%08X)\n", status);
    KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
    return 1;
  }
  std::fprintf(err, "dravo-evtd: watching events; Ctrl-C ends\n");
  while (stop == 0 && !gServiceGone.load()) platform::SleepMs(kPollMs);
  const bool gone = gServiceGone.load();
  if (!gone) KadInvokeMethod(kad::kApiDeregisterAen, nullptr, nullptr);
  KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
  if (gone) std::fprintf(err, "dravo-evtd: the event service has gone\n");
  return gone ? 1 : 0;
}

}  // namespace evtd
