// Where an installation keeps the emulated ports: <install>/emu/port<N>.state, each with its
// lock file port<N>.lock beside it.
#pragma once

#include <string>

namespace emu {

inline constexpr int kPortCount = 16;

std::string EmuDir(const std::string& install_dir);
std::string StateFilePath(const std::string& install_dir, int port);
std::string LockFilePath(const std::string& install_dir, int port);

// The port of a device path "\\.\Scsi<N>:" (N 0 to 15, no leading zeros), or -1.
int PortOfDevicePath(const char* path);

}  // namespace emu
