#include "emulator/scenario/installation.h"

#include <filesystem>
#include <set>

#include "emulator/paths.h"
#include "emulator/port_state.h"
#include "emulator/scenario/scenario.h"
#include "emulator/state_check.h"

namespace emu {
namespace {

namespace fs = std::filesystem;

// run/ and emu/ hold what decides who may act (locks, device state): the owner and the group
// only, whatever the umask (platform/private_dir.h).
bool MakeDirectories(const std::string& dir, std::string* error) {
  struct Sub {
    const char* name;
    bool is_private;
  };
  for (const Sub sub :
       {Sub{"conf", false}, Sub{"log", false}, Sub{"run", true}, Sub{"emu", true}}) {
    const fs::path path = fs::path(dir) / sub.name;
    std::error_code ec;
    fs::create_directories(path, ec);
    if (!ec && sub.is_private)
      fs::permissions(path, fs::perms::owner_all | fs::perms::group_all, ec);
    if (ec) {
      *error = "cannot create " + path.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// Removes the state files of ports the new installation does not have; the others are
// replaced under their lock.
bool RemoveOtherStates(const std::string& dir, const std::set<std::uint32_t>& keep,
                       std::string* error) {
  for (int port = 0; port < kPortCount; ++port) {
    if (keep.count(static_cast<std::uint32_t>(port)) != 0) continue;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so unused ports pass through quietly.
    fs::remove(StateFilePath(dir, port), ec);
    if (ec) {
      *error = "cannot remove " + StateFilePath(dir, port) + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace

bool CreateInstallation(const std::string& dir, std::vector<State> states, std::string* error) {
  std::set<std::uint32_t> ports;
  for (State& state : states) {
    CompleteState(state);
    if (!CheckState(state, error)) return false;
    // insert().second is false when the port is already in the set: a second state for port 0
    // would otherwise overwrite the first one's file.
    if (!ports.insert(state.port).second) {
      *error = "port " + std::to_string(state.port) + " is used twice";
      return false;
    }
  }
  if (!MakeDirectories(dir, error) || !RemoveOtherStates(dir, ports, error)) return false;
  for (const State& state : states) {
    const int port = static_cast<int>(state.port);
    if (PortState::Create(StateFilePath(dir, port), LockFilePath(dir, port), state, error) !=
        platform::kErrorNone)
      return false;
  }
  return true;
}

bool CreateInstallation(const std::string& dir, const std::string& scenario, std::string* error) {
  std::vector<State> states;
  return LoadScenario(scenario, &states, error) &&
         CreateInstallation(dir, std::move(states), error);
}

}  // namespace emu
