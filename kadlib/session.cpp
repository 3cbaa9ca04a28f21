// Opening and closing the library.
#include <cstdio>
#include <cstring>

#include "kadlib/controller/library_version.h"
#include "kadlib/emulated_devices.h"
#include "kadlib/global_config.h"
#include "kadlib/links/sim_link.h"
#include "kadlib/session.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {

// Static storage starts the mutex handles as null, which EnsureMutex takes to mean "not created
// yet".
GlobalConfig gConfig{};

namespace {

// Overwrites the lock handles without closing them, so the entries of an earlier session must
// already have gone through KadReleaseControllerTable.
void ResetControllerTable() {
  for (std::size_t i = 0; i < kMaxControllers; ++i) {
    ControllerEntry& entry = gConfig.controllers[i];
    entry = ControllerEntry{};
    entry.ctlrId = kNoControllerId;
    entry.deviceHandle = platform::kInvalidDevice;
  }
  gConfig.ctrlCount = 0;
}

// Creates `*handle` once; it then lives as long as the process.
bool EnsureMutex(MutexHandle* handle) {
  if (*handle == nullptr) *handle = MutexCreate();
  return *handle != nullptr;
}

StatusCode OpenSession() {
  KadReadSimFlag();
  if (!EnsureMutex(&gConfig.activeLock)) {
    LogMessage(2, "ERROR : Active Mutex Init Failed.");
    return kStatusRequestFailed;
  }
  gConfig.activeCalls = 0;
  ResetControllerTable();

  // The emulated controllers of the installation come before the host's own devices.
  InstallEmulatedDevices();

  StatusCode result;
  if (gConfig.simFlag == 1) {
    result = KadRegisterToSimulator();
    if (result == kStatusSuccess) gConfig.methodTable = kSimulatorMethodTable;
  } else {
    result = KadDiscoverController(true);
    if (result == kStatusSuccess) gConfig.methodTable = kHardwareMethodTable;
  }
  if (result == kStatusSuccess) {
    gConfig.initialised.store(true);
  } else {
    // A failed open leaves nothing behind, so that KadInit may be tried again.
    KadReleaseControllerTable();
  }
  return result;
}

}  // namespace

// Serves both a failed open and KadTerminate. Null handles are skipped, so partly filled entries
// are accepted, and a named lock that fails to close is logged without stopping the loop.
void KadReleaseControllerTable() {
  for (ControllerEntry& entry : gConfig.controllers) {
    if (entry.openLock != nullptr) MutexClose(&entry.openLock);
    if (entry.ctrlMutex != nullptr) {
      const platform::SysError error = platform::NamedLockClose(&entry.ctrlMutex);
      if (error != platform::kErrorNone) {
        LogMessage(2, "ERROR: FAiled to delete Mutex: %d", static_cast<int>(error));
      }
    }
  }
}

StatusCode KadInit(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  const auto* input = static_cast<const KadInitInput*>(in);
  if (input == nullptr || input->clientName == nullptr) return kStatusInvalidInput;

  LogInit("KadLib", input->clientName);
  LogTrace("--- Initailizing KadLib ---");
  LogMessage(4, "<version>   : %d.%d.%d.%d", 1, 20, 0, 0);
  LogMessage(4, "<Build Date>: %s", kLibraryBuildDate);
  LogMessage(4, "<KadLib Name>: %s", kLibraryName);

  // Only one opener at a time: a racing second KadInit finds the library open.
  bool expected = false;
  // The exchange lets exactly one caller turn false into true. The flag then stays set for the
  // whole session, and only a failed open or KadTerminate clears it.
  if (!gConfig.initLockExists.compare_exchange_strong(expected, true)) return kStatusAlreadyOpen;
  if (!EnsureMutex(&gConfig.initLock)) {
    LogMessage(2, "ERROR : Initialize Mutex Init Failed.");
    gConfig.initLockExists.store(false);
    return kStatusRequestFailed;
  }
  EnsureMutex(&gConfig.aenLock);
  std::snprintf(gConfig.mainPipeName, sizeof(gConfig.mainPipeName), "%s", kMainPipeName);

  StatusCode result;
  {
    // The inner scope releases initLock before the flag is cleared below, so the next opener does
    // not meet a lock still held by this one.
    const platform::MutexGuard init(gConfig.initLock);
    if (!init.acquired()) {
      result = kStatusRequestFailed;
    } else {
      result = OpenSession();
      LogMessage(4, "Acquired Mutex Object");
    }
  }
  if (result != kStatusSuccess) gConfig.initLockExists.store(false);
  return result;
}

StatusCode KadTerminate() {
  const platform::FunctionTrace trace(__func__);
  LogTrace(" ************* --- KadTerminate --- *************");
  KadUnregisterFromSimulator();
  KadReleaseControllerTable();
  LogClose();
  gConfig.initialised.store(false);
  gConfig.initLockExists.store(false);
  return kStatusSuccess;
}

}  // namespace kad
