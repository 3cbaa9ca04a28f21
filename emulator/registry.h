// The process's view of each emulated port, shared by every open of it and by the control calls,
// so that the request counts kept in memory and the cached state are the same for all of them.
#pragma once

#include <memory>
#include <string>

#include "emulator/port_state.h"

namespace emu {

// The file-backed port `port` of the installation (whether or not its state file exists).
std::shared_ptr<PortState> FilePort(const std::string& install_dir, int port);

// True when the installation holds a state file for the port.
bool HasStateFile(const std::string& install_dir, int port);
// The same for the product library, which trusts only a regular state file in a private emu/
// (platform/private_dir.h). What keeps a state file that is there from being used is reported
// as an installation problem; no emu/ or no state file is none (a host without emulation).
bool HasTrustedStateFile(const std::string& install_dir, int port);

// In-memory ports come before any installation: for benchmarks and tests that need no files.
void InstallMemoryPort(int port, State state);
void RemoveMemoryPort(int port);
std::shared_ptr<PortState> MemoryPort(int port);  // null when none is installed

}  // namespace emu
