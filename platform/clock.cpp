// The hooks around the host clock and sleep.
#include "platform/clock.h"

#include <atomic>

#include "platform/internal/host_clock.h"

namespace platform {
namespace {
// Atomic, so a hook can be exchanged while other threads are calling in.
std::atomic<LocalTimeHook> gLocalTimeHook{nullptr};
std::atomic<SleepHook> gSleepHook{nullptr};
}  // namespace

LocalTime CurrentLocalTime() {
  // Loaded once, so the pointer tested is the pointer called even if the hook is cleared in
  // between.
  LocalTimeHook hook = gLocalTimeHook.load();
  return hook != nullptr ? hook() : HostLocalTime();
}

void SleepMs(std::uint32_t ms) {
  SleepHook hook = gSleepHook.load();
  if (hook != nullptr) {
    hook(ms);
  } else {
    HostSleepMs(ms);
  }
}

void SetLocalTimeHookForTesting(LocalTimeHook hook) { gLocalTimeHook = hook; }
void SetSleepHookForTesting(SleepHook hook) { gSleepHook = hook; }

}  // namespace platform
