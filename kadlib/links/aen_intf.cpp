// Talking to the event service about a registration: one main-pipe connection per request.
#include <cstdio>
#include <cstring>

#include "kadlib/global_config.h"
#include "kadlib/links/aen.h"
#include "kadlib/links/pipe_io.h"
#include "kadlib/links/pipe_records.h"
#include "platform/clock.h"
#include "platform/function_trace.h"
#include "platform/log.h"
#include "platform/thread.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kAnswerWaitMs = 1000;
inline constexpr std::uint32_t kResultIncompatible = 2;

// The registration's answer, which only the process `service` may give: 0, 0x10000010 or
// 0x10000002.
StatusCode ReadRegistrationAnswer(std::uint32_t service, platform::PipeHandle clientPipe) {
  platform::SleepMs(kAnswerWaitMs);
  AenNotification answer{};
  std::uint32_t read = 0;
  StatusCode status = KadReadFromPipe(
      clientPipe, {reinterpret_cast<std::uint8_t*>(&answer), sizeof(answer)}, &read);
  if (status != kStatusSuccess) return status;
  // Anyone of this user may open the client pipe: the answer counts only from the service.
  std::uint32_t writer = 0;
  if (platform::PipePeerProcessId(clientPipe, &writer) != platform::kErrorNone ||
      writer != service) {
    LogMessage(2, "ERROR : AEN answer did not come from the event service");
    return kStatusRequestFailed;
  }
  if (answer.kind != kNotificationKind) {
    LogMessage(2, "Invalid ACK received '%c'", answer.kind);
    return kStatusRequestFailed;
  }
  std::uint32_t result = 0;
  std::memcpy(&result, &answer.event, sizeof(result));
  if (result != 0) {
    LogMessage(2, "ERROR : Registration packet rejected by EvtWarden !! Error :%d",
               static_cast<int>(result));
    return result == kResultIncompatible ? kStatusOnlyIncompatible : kStatusRequestFailed;
  }
  return kStatusSuccess;
}

}  // namespace

void AenPipeName(char (&name)[100]) {
  std::snprintf(name, sizeof(name), "\\\\.\\Pipe\\Aen2Kad%ld",
                static_cast<long>(platform::CurrentProcessId()));
}

StatusCode KadAenIntf(const char* clientPipeName, platform::PipeHandle clientPipe,
                      std::uint8_t request) {
  const platform::FunctionTrace trace(__func__);
  PipeConnection mainPipe;
  const platform::SysError error =
      platform::PipeConnect(gConfig.mainPipeName, platform::PipeAccess::kWrite, mainPipe.slot());
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR :%d connecting to the server failed", static_cast<int>(error));
    return kStatusRequestFailed;
  }
  LogMessage(4, "Main Pipe Connect successful.");
  // Asked while connected: the service may close its end once it has the request.
  std::uint32_t service = 0;
  platform::PipePeerProcessId(mainPipe.get(), &service);
  MainPipeRequest message{};
  message.source = kMainPipeSource;
  message.request = request;
  message.clientKind = kMainPipeClientKind;
  std::snprintf(message.clientPipeName, sizeof(message.clientPipeName), "%s", clientPipeName);
  std::uint32_t written = 0;
  StatusCode status = KadWriteToPipe(
      mainPipe.get(), {reinterpret_cast<const std::uint8_t*>(&message), sizeof(message)}, &written);
  if (status == kStatusSuccess && request == kAenRegister) {
    LogMessage(4, "Registration Data Sent");
    status = ReadRegistrationAnswer(service, clientPipe);
  }
  return status;
}

}  // namespace kad
