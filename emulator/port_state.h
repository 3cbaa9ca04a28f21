// One emulated port's state as this process sees it: kept in memory only, or backed by its state
// file under <install>/emu/.
//
// A file-backed state is used under the file's lock (platform/file_lock.h, on a ".lock" file
// beside it): before each use the first lines of the file tell whether another process wrote it
// since (then it is read again), and a change is written back as a new file renamed over the old
// one, so that concurrent processes see one consistent device and a crash never tears the file.
// Request counts are kept in memory between writes and added to the file with the next write or
// when a device closes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "emulator/state.h"
#include "emulator/state_file.h"
#include "platform/sys_error.h"

namespace emu {

class PortState {
 public:
  static std::shared_ptr<PortState> InMemory(State state);
  static std::shared_ptr<PortState> FromFile(std::string state_path, std::string lock_path);

  // The action returns true when it changed the state.
  using Action = std::function<bool(State&)>;

  // Runs `action` on the current state. 0, or the system error when the state could not be
  // read (kErrorFileNotFound when the file is gone, kErrorGenFailure when it is not a valid
  // state) or the change could not be written (the change is then dropped); `*error` says why.
  platform::SysError Transact(const Action& action, std::string* error = nullptr);

  // One control request (core.h); counts it. 0 with `bytes_returned` set, or the system error.
  platform::SysError Execute(std::uint32_t control_code, std::span<std::uint8_t> buffer,
                             std::uint32_t& bytes_returned);
  // A device open: 0, or the system error of an open fault. Counted like a request. When the
  // state cannot be read or written, `*problem` says why.
  platform::SysError Open(std::string* problem = nullptr);

  // Writes the request counts kept in memory.
  platform::SysError Flush();

  // Clears every request count, written and not.
  platform::SysError ResetCounters(std::string* error);

  // The current state with the counts kept in memory added.
  platform::SysError Snapshot(State* state, std::string* error = nullptr);

  // Replaces the state file with `state` under a new instance id (a fresh device).
  static platform::SysError Create(const std::string& state_path, const std::string& lock_path,
                                   const State& state, std::string* error);

 private:
  PortState() = default;
  platform::SysError Load(std::string* error);
  platform::SysError Store(std::string* error);
  void MergePending(State& state) const;

  std::mutex mutex_;
  bool file_backed_ = false;
  std::string path_;
  std::string lock_path_;
  std::optional<State> state_;  // the cached state (always set in memory)
  StateFileHeader header_;
  std::map<std::uint32_t, std::uint64_t> pending_;  // request counts not yet written
};

}  // namespace emu
