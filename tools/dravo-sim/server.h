// The simulator host's service: it owns the main pipe of the installation, takes registrations
// and deregistrations, and serves every registered client on that client's two pipes from a
// thread of its own until the client leaves or dies.
#pragma once

#include "tools/dravo-sim/answer.h"
#include "tools/dravo-sim/sim_options.h"

namespace dravo::sim {

// Serves until the process ends: 1 when the main pipe cannot be served (another service owns
// it), else it does not return.
int Serve(const SimOptions& options, LibraryEntry library);

}  // namespace dravo::sim
