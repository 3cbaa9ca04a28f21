// The messages on the simulator host's main pipe: registrations and deregistrations of clients,
// and whatever else arrives there (the library's own fabricated events), which is ignored.
#pragma once

#include <cstdint>
#include <span>

#include "kadlib/links/sim_link.h"

namespace dravo::sim {

enum class MainPipeMessage {
  kRegister,
  kDeregister,
  kOther,    // not a simulator message
  kRefused,  // a simulator message whose pipes are not those of the process that sent it
};

// Reads one message from `peerProcessId`; for kRegister and kDeregister `*names` holds its pipes.
MainPipeMessage ReadMainPipeMessage(std::span<const std::uint8_t> bytes,
                                    std::uint32_t peerProcessId, kad::SimPipeNames* names);

}  // namespace dravo::sim
