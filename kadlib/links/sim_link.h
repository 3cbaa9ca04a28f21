// The simulator link: registering this process with the simulator over the main pipe, its two
// pipes of its own, and the request/response exchange every simulator-mode call makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kadlib/api_entries.h"
#include "kadlib/kadlib.h"
#include "kadlib/links/pipe_records.h"
#include "platform/pipe.h"

namespace kad {

// The per-process pipe names "\\.\Pipe\S2R<pid>" (answers, read by the library) and
// "\\.\Pipe\R2S<pid>" (requests, written by the library).
struct SimPipeNames {
  char read[kSimPipeNameSize];
  char write[kSimPipeNameSize];
};
SimPipeNames KadSimPipeNames(std::uint32_t processId);

// Creates this process's two pipes and registers with the simulator; on success gConfig holds
// the pipes and simLock. Runs under initLock.
StatusCode KadRegisterToSimulator();
// Sends the registration on the main pipe and waits for the acknowledgement on `readPipe`.
StatusCode KadPerformRegistration(const char* readPipeName, const char* writePipeName,
                                  platform::PipeHandle readPipe);
// Tells the simulator this process leaves; closing the pipes is the caller's.
StatusCode KadPerformDeregistration();
// At KadTerminate: deregisters a registered process and closes its pipes and simLock.
void KadUnregisterFromSimulator();
// Fills `message` (zeroed first) for `kind` 5 (register) or 4 (deregister): 0.
StatusCode KadCreateSimRegMesg(SimRegistrationMessage* message, const char* readPipeName,
                               const char* writePipeName, std::uint8_t kind);

// One exchange: the request for `operation` with `input`, then its answer; up to `output.size()`
// bytes of the answer's data are copied to `output` and the data size goes to `*dataSize`.
StatusCode sim_ioctl(std::uint32_t operation, std::span<const std::uint8_t> input,
                     std::span<std::uint8_t> output, std::size_t* dataSize);

// The answer part of sim_ioctl: `response` is what was read (header included).
StatusCode KadReadSimResponse(std::uint32_t operation, std::span<const std::uint8_t> response,
                              std::span<std::uint8_t> output, std::size_t* dataSize);

// The simulator method table: one entry per API index below kApiIndexCount.
extern const ApiFunction kSimulatorMethodTable[kApiIndexCount];

}  // namespace kad
