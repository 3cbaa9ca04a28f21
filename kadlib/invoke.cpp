// KadInvokeMethod: the library's only entry point. Index 0 opens the library, index 1 closes it,
// index 59 answers at any time; every other index passes the state checks, is counted as an
// active call (which keeps KadTerminate away) and runs through the chosen method table.
#include "kadlib/active_calls.h"
#include "kadlib/global_config.h"
#include "kadlib/session.h"

namespace kad {
namespace {

// The library is open: initLock exists, and under it the initialised flag is set.
StatusCode CheckOpen() {
  if (!gConfig.initLockExists.load()) return kStatusNotPermitted;
  const platform::MutexGuard init(gConfig.initLock);
  if (!init.acquired()) return kStatusRequestFailed;
  return gConfig.initialised.load() ? kStatusSuccess : kStatusNotPermitted;
}

StatusCode Terminate() {
  const StatusCode open = CheckOpen();
  if (open != kStatusSuccess) return open;
  const platform::MutexGuard active(gConfig.activeLock);
  if (!active.acquired()) return kStatusRequestFailed;
  // Another index-1 call that passed the open check as well may have closed the library while
  // this one waited for activeLock.
  if (!gConfig.initialised.load()) return kStatusNotPermitted;
  if (gConfig.activeCalls != 0) return kStatusNotPermitted;
  // Cleared while activeLock is held, so that a call that passed its open check meanwhile finds
  // the library closed once it gets activeLock.
  gConfig.initialised.store(false);
  return KadTerminate();
}

StatusCode RunCounted(std::int32_t index, void* in, void* out) {
  {
    const platform::MutexGuard active(gConfig.activeLock);
    if (!active.acquired()) return kStatusRequestFailed;
    if (!gConfig.initialised.load()) return kStatusNotPermitted;
    ++gConfig.activeCalls;
  }
  const StatusCode result = index >= 0 && index < kApiIndexCount
                                ? gConfig.methodTable[index](in, out)
                                : kStatusNotSupported;
  const StatusCode ended = EndActiveCall();
  return ended != kStatusSuccess ? ended : result;
}

}  // namespace

StatusCode BeginActiveCall() {
  const platform::MutexGuard active(gConfig.activeLock);
  if (!active.acquired()) return kStatusRequestFailed;
  ++gConfig.activeCalls;
  return kStatusSuccess;
}

StatusCode EndActiveCall() {
  const platform::MutexGuard active(gConfig.activeLock);
  if (!active.acquired()) return kStatusRequestFailed;
  --gConfig.activeCalls;
  return kStatusSuccess;
}

}  // namespace kad

extern "C" kad::StatusCode KadInvokeMethod(std::int32_t index, void* in, void* out) {
  using namespace kad;
  switch (index) {
    case kApiInit:
      return gConfig.initLockExists.load() ? kStatusAlreadyOpen : KadInit(in, out);
    case kApiTerminate:
      return Terminate();
    case kApiGetIncompatContrList:
      return KadGetIncompatContrList(in, out);
    default: {
      const StatusCode open = CheckOpen();
      if (open != kStatusSuccess) return open;
      return RunCounted(index, in, out);
    }
  }
}
