#include "emulator/registry.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "emulator/paths.h"
#include "platform/install_problem.h"
#include "platform/private_dir.h"

namespace emu {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<PortState>> files;
  std::map<int, std::shared_ptr<PortState>> memory;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();  // outlives every static device at exit
  return *registry;
}

}  // namespace

std::shared_ptr<PortState> FilePort(const std::string& install_dir, int port) {
  const std::string path = StateFilePath(install_dir, port);
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // operator[] inserts a null pointer for a new path, filled in on the next line under the same
  // lock, so concurrent first opens get the same object.
  std::shared_ptr<PortState>& entry = r.files[path];
  if (!entry) entry = PortState::FromFile(path, LockFilePath(install_dir, port));
  return entry;
}

bool HasStateFile(const std::string& install_dir, int port) {
  std::error_code ec;
  // The error_code overload reports an unreadable path as false instead of throwing.
  return std::filesystem::is_regular_file(StateFilePath(install_dir, port), ec);
}

bool HasTrustedStateFile(const std::string& install_dir, int port) {
  const std::string emu_dir = EmuDir(install_dir);
  std::string problem;
  const platform::SysError error = platform::CheckPrivateDir(emu_dir, &problem);
  if (error == platform::kErrorFileNotFound) return false;
  if (error != platform::kErrorNone) {
    platform::ReportInstallProblem(emu_dir + " " + problem);
    return false;
  }
  const std::string path = StateFilePath(install_dir, port);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return false;
  if (ec) {
    platform::ReportInstallProblem(path + " cannot be read: " + ec.message());
    return false;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    platform::ReportInstallProblem(path + " is not a regular file");
    return false;
  }
  return true;
}

void InstallMemoryPort(int port, State state) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Replaces an earlier port of that number; holders of the old one keep it alive through their
  // shared_ptr.
  r.memory[port] = PortState::InMemory(std::move(state));
}

void RemoveMemoryPort(int port) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.memory.erase(port);
}

std::shared_ptr<PortState> MemoryPort(int port) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  const auto it = r.memory.find(port);
  return it == r.memory.end() ? nullptr : it->second;
}

}  // namespace emu
