// Registering a client for events (index 49) and ending the registration (index 50).
#include <future>
#include <mutex>
#include <thread>

#include "kadlib/global_config.h"
#include "kadlib/links/aen.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kAenPipeBufferSize = 1024;

// The signal is set outside aenLock (which the thread holds): this keeps it from being closed
// meanwhile.
std::mutex gStopGuard;

platform::SysError SetStop() {
  const std::lock_guard<std::mutex> guard(gStopGuard);
  return platform::ManualEventSet(gConfig.aenStop);
}

// What a registration holds goes, once its thread has ended (the caller holds aenLock).
void ReleaseRegistration() {
  if (gConfig.aenPipe != nullptr) platform::PipeClose(&gConfig.aenPipe);
  {
    const std::lock_guard<std::mutex> guard(gStopGuard);
    if (gConfig.aenStop != nullptr) platform::ManualEventClose(&gConfig.aenStop);
  }
  gConfig.aenCallback.store(nullptr);
}

void ThreadStarted(void* context) { static_cast<std::promise<void>*>(context)->set_value(); }

StatusCode CreateRegistration(const char* name) {
  platform::ManualEventHandle stop = nullptr;
  const platform::SysError eventError = platform::ManualEventCreate(&stop);
  {
    const std::lock_guard<std::mutex> guard(gStopGuard);
    gConfig.aenStop = stop;
  }
  if (eventError != platform::kErrorNone) {
    LogMessage(2, "ERROR : %d Aen Event Create failed", static_cast<int>(eventError));
    return kStatusRequestFailed;
  }
  const platform::SysError pipeError = platform::PipeCreateServer(
      name, platform::PipeDirection::kInbound, kAenPipeBufferSize, nullptr, &gConfig.aenPipe);
  if (pipeError != platform::kErrorNone) {
    LogMessage(2, "ERROR : %d Open Aen Pipe Failed", static_cast<int>(pipeError));
    ReleaseRegistration();
    return kStatusRequestFailed;
  }
  LogMessage(4, "Create Named Aen Pipe() was successful.");
  return kStatusSuccess;
}

}  // namespace

StatusCode KadRegisterAen(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  const auto* input = static_cast<const AenRegisterInput*>(in);
  if (input == nullptr) return kStatusInvalidInput;
  if (gConfig.aenCallback.load() != nullptr) {
    LogMessage(2, "ERROR : Multiple registration for AEN not allowed");
    return kStatusRequestFailed;
  }
  if (input->callback == nullptr) {
    LogMessage(2, "ERROR : Invalid Callback supplied");
    return kStatusInvalidInput;
  }
  std::promise<void> started;
  {
    const platform::MutexGuard lock(gConfig.aenLock);
    if (!lock.acquired()) return kStatusRequestFailed;
    // A registration that ended with a broken pipe left its pipe and signal behind.
    ReleaseRegistration();
    char name[100];
    AenPipeName(name);
    LogMessage(4, "Aen Pipe Name %s", name);
    StatusCode status = CreateRegistration(name);
    if (status == kStatusSuccess) status = KadAenIntf(name, gConfig.aenPipe, kAenRegister);
    if (status != kStatusSuccess) {
      ReleaseRegistration();
      return status;
    }
    LogMessage(4, "Registered For AEN Successfully");
    gConfig.aenCallback.store(input->callback);
    const std::uint32_t generation = ++gConfig.aenGeneration;
    std::thread(KadNotificationThread, generation, ThreadStarted, &started).detach();
  }
  // Once this returns the thread holds aenLock, so a deregistration waits for its end.
  started.get_future().wait();
  return kStatusSuccess;
}

StatusCode KadDeregisterAen(void* /*in*/, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  const platform::SysError error = SetStop();
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR : %d Failed To set Aen thread Destroy Event", static_cast<int>(error));
    return kStatusRequestFailed;
  }
  const platform::MutexGuard lock(gConfig.aenLock);
  if (!lock.acquired()) return kStatusRequestFailed;
  if (gConfig.aenStop == nullptr) return kStatusRequestFailed;  // a racing deregistration won
  char name[100];
  AenPipeName(name);
  LogMessage(4, "Aen Pipe Name %s", name);
  const StatusCode status = KadAenIntf(name, gConfig.aenPipe, kAenDeregister);
  if (status == kStatusSuccess) LogMessage(4, "Aen Deregistration Successful");
  // The thread has ended: whether or not the service heard of it, this process is unregistered.
  ReleaseRegistration();
  return status;
}

}  // namespace kad
