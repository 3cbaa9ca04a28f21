// Event registration: a client of the library receives the event service's events on a pipe of
// its own, read by a notification thread that calls the client's callback. One registration per
// process; aenLock orders registration, the thread and deregistration.
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"
#include "platform/pipe.h"

namespace kad {

inline constexpr std::uint8_t kAenDeregister = 0;
inline constexpr std::uint8_t kAenRegister = 1;

// Sends the registration (1) or deregistration (0) of `clientPipeName` to the main pipe; a
// registration's answer is read from `clientPipe`. 0, 0x10000010 (refused for incompatible
// controllers) or 0x10000002.
StatusCode KadAenIntf(const char* clientPipeName, platform::PipeHandle clientPipe,
                      std::uint8_t request);

// The body of the notification thread of registration `generation`: holds aenLock for its whole
// life and delivers events until deregistration or a broken pipe. `started` is called once the
// thread holds the lock (or knows that it has nothing to serve).
void KadNotificationThread(std::uint32_t generation, void (*started)(void*), void* context);

// "\\.\Pipe\Aen2Kad" and this process's id.
void AenPipeName(char (&name)[100]);

}  // namespace kad
