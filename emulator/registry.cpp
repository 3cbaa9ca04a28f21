/*
 * Keeps one shared PortState per file path and one per in-memory port number, in two separate maps
 * behind a single mutex. The mutex covers only lookup and replacement; work on a port is guarded
 * by the PortState's own lock.
 */
#include "emulator/registry.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "emulator/paths.h"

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
