// Registering with the simulator: this process serves two pipes of its own, names them to the
// simulator on the main pipe, and is registered once the simulator answers on the read pipe.
#include <cstdio>
#include <cstring>

#include "kadlib/global_config.h"
#include "kadlib/links/pipe_io.h"
#include "kadlib/links/sim_link.h"
#include "kadlib/links/sim_sizes.h"
#include "kadlib/session.h"
#include "platform/clock.h"
#include "platform/function_trace.h"
#include "platform/log.h"
#include "platform/thread.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kSimPipeBufferSize = 1024;
inline constexpr int kAcknowledgeAttempts = 5;
inline constexpr std::uint32_t kAcknowledgeWaitMs = 1000;
// Every instance of the main pipe may be taking another client's message for a moment; many
// processes starting at once meet that.
inline constexpr int kBusyAttempts = 50;
inline constexpr std::uint32_t kBusyWaitMs = 20;
// Guests and anonymous users denied; authenticated users read, write and execute; administrators
// everything.
inline constexpr char kSimPipeSecurity[] =
    "D:(D;OICI;GA;;;BG)(D;OICI;GA;;;AN)(A;OICI;GRGWGX;;;AU)(A;OICI;GA;;;BA)";

std::span<const std::uint8_t> Bytes(const SimRegistrationMessage& message) {
  return {reinterpret_cast<const std::uint8_t*>(&message), sizeof(message)};
}

// Opens the main pipe and writes a registration message of `kind` with this process's names.
StatusCode SendRegistrationMessage(platform::PipeHandle mainPipe, const char* readPipeName,
                                   const char* writePipeName, std::uint8_t kind) {
  SimRegistrationMessage message;
  KadCreateSimRegMesg(&message, readPipeName, writePipeName, kind);
  std::uint32_t written = 0;
  return KadWriteToPipe(mainPipe, Bytes(message), &written);
}

bool IsAcknowledgement(const std::uint8_t (&answer)[kSimHeaderSize]) {
  SimMessageHeader header;
  std::memcpy(&header, answer, sizeof(header));
  return header.signature == kSimStartSignature;
}

platform::SysError ConnectMainPipe(platform::PipeHandle* mainPipe) {
  platform::SysError error = platform::kErrorPipeBusy;
  for (int attempt = 0; attempt < kBusyAttempts && error == platform::kErrorPipeBusy; ++attempt) {
    if (attempt != 0) platform::SleepMs(kBusyWaitMs);
    error = platform::PipeConnect(gConfig.mainPipeName, platform::PipeAccess::kWrite, mainPipe);
  }
  return error;
}

void ClosePipe(platform::PipeHandle* pipe) {
  if (*pipe != nullptr) platform::PipeClose(pipe);
}

}  // namespace

SimPipeNames KadSimPipeNames(std::uint32_t processId) {
  SimPipeNames names{};
  const long id = static_cast<long>(processId);
  std::snprintf(names.read, sizeof(names.read), "\\\\.\\Pipe\\S2R%ld", id);
  std::snprintf(names.write, sizeof(names.write), "\\\\.\\Pipe\\R2S%ld", id);
  return names;
}

StatusCode KadCreateSimRegMesg(SimRegistrationMessage* message, const char* readPipeName,
                               const char* writePipeName, std::uint8_t kind) {
  std::memset(message, 0, sizeof(*message));
  message->source = kMainPipeSource;
  message->kind = kind;
  // Names are NUL-padded and never fill their field, so the simulator always finds their end.
  std::snprintf(message->readPipeName, sizeof(message->readPipeName), "%s", readPipeName);
  std::snprintf(message->writePipeName, sizeof(message->writePipeName), "%s", writePipeName);
  return kStatusSuccess;
}

StatusCode KadPerformRegistration(const char* readPipeName, const char* writePipeName,
                                  platform::PipeHandle readPipe) {
  const platform::FunctionTrace trace(__func__);
  std::snprintf(gConfig.mainPipeName, sizeof(gConfig.mainPipeName), "%s", kMainPipeName);
  platform::PipeHandle mainPipe = nullptr;
  const platform::SysError error = ConnectMainPipe(&mainPipe);
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR :%d connecting to the server failed", static_cast<int>(error));
    return kStatusRequestFailed;
  }
  LogMessage(4, "Main Pipe Connect successful.");
  StatusCode status = SendRegistrationMessage(mainPipe, readPipeName, writePipeName, kSimRegister);
  if (status == kStatusSuccess) {
    LogMessage(4, "Registration Data Sent");
    for (int attempt = 1; attempt <= kAcknowledgeAttempts; ++attempt) {
      platform::SleepMs(0);
      platform::SleepMs(kAcknowledgeWaitMs);
      std::uint8_t answer[kSimHeaderSize] = {};
      std::uint32_t read = 0;
      const StatusCode readStatus = KadReadFromPipe(readPipe, answer, &read);
      if (IsAcknowledgement(answer)) {
        LogMessage(4, "SIM PIPE Connect successful, registration Complete !");
        status = readStatus;
        break;
      }
      std::uint32_t received;
      std::memcpy(&received, answer, sizeof(received));
      LogMessage(4, "Invalid ACK received %d", static_cast<int>(received));
      status = kStatusRequestFailed;
      LogMessage(4, "DEBUG: Retry Connection : %d", attempt);
    }
  }
  platform::PipeClose(&mainPipe);
  return status;
}

StatusCode KadPerformDeregistration() {
  const platform::FunctionTrace trace(__func__);
  const SimPipeNames names = KadSimPipeNames(platform::CurrentProcessId());
  platform::PipeHandle mainPipe = nullptr;
  const platform::SysError error = ConnectMainPipe(&mainPipe);
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR :%d returned in createfile during deregisatering",
               static_cast<int>(error));
    return kStatusRequestFailed;
  }
  LogMessage(4, "Main Pipe Connect successful.");
  const StatusCode status =
      SendRegistrationMessage(mainPipe, names.read, names.write, kSimDeregister);
  if (status == kStatusSuccess) LogMessage(4, " Successful deregistration ");
  platform::PipeClose(&mainPipe);
  return status;
}

StatusCode KadRegisterToSimulator() {
  const platform::FunctionTrace trace(__func__);
  const platform::MutexGuard init(gConfig.initLock);
  if (!init.acquired()) return kStatusRequestFailed;
  LogMessage(4, "Mutex Acquired in KadInit()");
  const SimPipeNames names = KadSimPipeNames(platform::CurrentProcessId());
  LogMessage(4, "Read Pipe Name %s", names.read);
  LogMessage(4, "Write Pipe Name %s", names.write);

  StatusCode status = kStatusRequestFailed;
  platform::PipeHandle readPipe = nullptr;
  platform::PipeHandle writePipe = nullptr;
  platform::SysError error =
      platform::PipeCreateServer(names.read, platform::PipeDirection::kInbound, kSimPipeBufferSize,
                                 kSimPipeSecurity, &readPipe);
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR : %d Create Sim Read Pipe Failed", static_cast<int>(error));
  } else {
    LogMessage(4, "CreateNamedReadPipe() was successful.");
    error = platform::PipeCreateServer(names.write, platform::PipeDirection::kOutbound,
                                       kSimPipeBufferSize, kSimPipeSecurity, &writePipe);
    if (error != platform::kErrorNone) {
      LogMessage(2, "ERROR : %d Create Sim Write Pipe Failed", static_cast<int>(error));
    } else {
      LogMessage(4, "CreateNamedWritePipe() was successful.");
      status = KadPerformRegistration(names.read, names.write, readPipe);
    }
  }
  MutexHandle simLock = status == kStatusSuccess ? MutexCreate() : nullptr;
  if (status == kStatusSuccess && simLock == nullptr) status = kStatusRequestFailed;
  if (status == kStatusSuccess) {
    LogMessage(4, "Updating gConfig");
    gConfig.simReadPipe = readPipe;
    gConfig.simLock = simLock;
    gConfig.simWritePipe = writePipe;
  } else {
    // A process that failed to register keeps no pipe a simulator could still reach.
    ClosePipe(&writePipe);
    ClosePipe(&readPipe);
  }
  LogMessage(4, "Mutex Released");
  return status;
}

void KadUnregisterFromSimulator() {
  if (gConfig.simWritePipe == nullptr) return;
  KadPerformDeregistration();
  ClosePipe(&gConfig.simReadPipe);
  ClosePipe(&gConfig.simWritePipe);
  MutexClose(&gConfig.simLock);
}

}  // namespace kad
