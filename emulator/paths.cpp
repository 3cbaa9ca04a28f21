/*
 * Builds the state and lock file paths of a port from one shared pattern, so the two always sit
 * side by side, and parses a device path back into its port number without touching the disk.
 */
#include "emulator/paths.h"

#include <cstring>
#include <filesystem>

namespace emu {
namespace {

std::string PortFile(const std::string& install_dir, int port, const char* extension) {
  return (std::filesystem::path(install_dir) / "emu" / ("port" + std::to_string(port) + extension))
      .string();
}

}  // namespace

std::string EmuDir(const std::string& install_dir) {
  return (std::filesystem::path(install_dir) / "emu").string();
}

std::string StateFilePath(const std::string& install_dir, int port) {
  return PortFile(install_dir, port, ".state");
}

std::string LockFilePath(const std::string& install_dir, int port) {
  return PortFile(install_dir, port, ".lock");
}

int PortOfDevicePath(const char* path) {
  constexpr char kPrefix[] = "\\\\.\\Scsi";
  constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
  if (path == nullptr || std::strncmp(path, kPrefix, kPrefixLength) != 0) return -1;
  const char* digits = path + kPrefixLength;
  int port = 0;
  int count = 0;
  // Stops after three digits, so `port` cannot overflow; a fourth digit then fails the ':' test
  // below. "Scsi07:" is refused for its leading zero, "Scsi0:" gives 0, and "Scsi16:" parses but
  // is outside kPortCount, so it gives -1.
  for (; digits[count] >= '0' && digits[count] <= '9' && count < 3; ++count)
    port = port * 10 + (digits[count] - '0');
  if (count == 0 || (count > 1 && digits[0] == '0')) return -1;
  if (digits[count] != ':' || digits[count + 1] != '\0') return -1;
  return port < kPortCount ? port : -1;
}

}  // namespace emu
