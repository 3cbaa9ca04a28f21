#include "emulator/port_state.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "emulator/core.h"
#include "emulator/counters.h"
#include "emulator/events.h"
#include "emulator/state_check.h"
#include "platform/file_lock.h"
#include "platform/regular_file.h"

namespace emu {
namespace {

using platform::File;
using platform::FileMode;

// Far more than the state of a full controller takes; a longer file is no state file.
constexpr std::size_t kMaxStateFileBytes = 4 << 20;

// The first `limit` bytes of the regular file `path` (fewer when it is shorter).
bool ReadPrefix(const std::string& path, std::size_t limit, std::string* text) {
  File file;
  if (platform::OpenRegularFile(path.c_str(), FileMode::kRead, &file) != platform::kErrorNone)
    return false;
  text->assign(limit, '\0');
  text->resize(std::fread(text->data(), 1, limit, file.get()));
  return !std::ferror(file.get());
}

bool WriteNewFile(const std::string& path, const std::string& text) {
  File file;
  if (platform::OpenRegularFile(path.c_str(), FileMode::kCreateNew, &file) != platform::kErrorNone)
    return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                       std::fflush(file.get()) == 0;
  // A full disk may show only when the stream is closed.
  return std::fclose(file.release()) == 0 && written;
}

// Writes `text` to a new file beside `path` and renames it over `path`. The new file is made
// afresh (a link or file planted at its name is removed, never written through) and removed
// again whenever the change fails, so that no partial copy is left behind. Runs under the port's
// lock, so no other writer uses the name meanwhile.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  const std::string temporary = path + ".new";
  std::error_code ec;
  std::filesystem::remove(temporary, ec);
  if (!WriteNewFile(temporary, text)) {
    *error = "cannot write " + temporary;
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    *error = "cannot replace " + path + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::uint64_t NewInstanceId() {
  std::random_device device;
  const auto now =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return (static_cast<std::uint64_t>(device()) << 32 ^ device() ^ now) | 1;
}

// Runs `action`; a change it made queues the events the firmware reports of it.
bool RecordedAction(const PortState::Action& action, State& state) {
  const EventView before = ViewForEvents(state);
  if (!action(state)) return false;
  RecordEvents(before, state);
  return true;
}

}  // namespace

std::shared_ptr<PortState> PortState::InMemory(State state) {
  std::shared_ptr<PortState> port(new PortState());
  port->state_ = std::move(state);
  return port;
}

std::shared_ptr<PortState> PortState::FromFile(std::string state_path, std::string lock_path) {
  std::shared_ptr<PortState> port(new PortState());
  port->file_backed_ = true;
  port->path_ = std::move(state_path);
  port->lock_path_ = std::move(lock_path);
  return port;
}

platform::SysError PortState::Load(std::string* error) {
  std::string text;
  if (!ReadPrefix(path_, kStateFileHeaderBytes, &text)) {
    state_.reset();
    *error = "cannot read " + path_;
    return platform::kErrorFileNotFound;
  }
  StateFileHeader header;
  if (state_ && ParseStateFileHeader(text, &header) && header == header_)
    return platform::kErrorNone;
  State loaded;
  if (platform::ReadRegularFile(path_.c_str(), kMaxStateFileBytes, &text) != platform::kErrorNone) {
    state_.reset();
    *error = "cannot read " + path_;
    return platform::kErrorGenFailure;
  }
  if (!ParseStateFile(text, &loaded, &header, error) || !CheckState(loaded, error)) {
    state_.reset();
    *error = path_ + ": " + *error;
    return platform::kErrorGenFailure;
  }
  // A new instance is a new device (the installation was made again): the counts of the old
  // one are not its own.
  if (header.instance != header_.instance) pending_.clear();
  state_ = std::move(loaded);
  header_ = header;
  return platform::kErrorNone;
}

void PortState::MergePending(State& state) const {
  for (const auto& [key, count] : pending_) AddCount(state.counters, key, count);
}

platform::SysError PortState::Store(std::string* error) {
  MergePending(*state_);
  pending_.clear();
  if (!file_backed_) return platform::kErrorNone;
  StateFileHeader next = header_;
  ++next.generation;
  if (!WriteFileAtomically(path_, FormatStateFile(*state_, next), error)) {
    state_.reset();  // the file still holds the state before the change
    return platform::kErrorIoDevice;
  }
  header_ = next;
  return platform::kErrorNone;
}

platform::SysError PortState::Transact(const Action& action, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!file_backed_) {
    RecordedAction(action, *state_);
    MergePending(*state_);
    pending_.clear();
    return platform::kErrorNone;
  }
  platform::FileLockGuard file_lock(lock_path_.c_str());
  if (file_lock.error() != platform::kErrorNone) {
    *error = "cannot lock " + lock_path_;
    return file_lock.error();
  }
  if (const platform::SysError e = Load(error); e != platform::kErrorNone) return e;
  if (!RecordedAction(action, *state_)) return platform::kErrorNone;
  return Store(error);
}

platform::SysError PortState::Execute(std::uint32_t control_code, std::span<std::uint8_t> buffer,
                                      std::uint32_t& bytes_returned) {
  Outcome outcome;
  const platform::SysError error = Transact([&](State& state) {
    outcome = emu::Execute(state, control_code, buffer);
    ++pending_[outcome.counter_key];
    return outcome.changed;
  });
  if (error != platform::kErrorNone) return error;
  if (outcome.error == platform::kErrorNone)
    bytes_returned = static_cast<std::uint32_t>(buffer.size());
  return outcome.error;
}

platform::SysError PortState::Open(std::string* problem) {
  Outcome outcome;
  const platform::SysError error = Transact(
      [&](State& state) {
        outcome = emu::Open(state);
        ++pending_[outcome.counter_key];
        return outcome.changed;
      },
      problem);
  return error != platform::kErrorNone ? error : outcome.error;
}

platform::SysError PortState::Flush() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.empty()) return platform::kErrorNone;
  }
  return Transact([](State&) { return true; });
}

platform::SysError PortState::ResetCounters(std::string* error) {
  return Transact(
      [this](State& state) {
        pending_.clear();
        state.counters.clear();
        return true;
      },
      error);
}

platform::SysError PortState::Snapshot(State* state, std::string* error) {
  return Transact(
      [&](State& current) {
        *state = current;
        MergePending(*state);
        return false;
      },
      error);
}

platform::SysError PortState::Create(const std::string& state_path, const std::string& lock_path,
                                     const State& state, std::string* error) {
  platform::FileLockGuard file_lock(lock_path.c_str());
  if (file_lock.error() != platform::kErrorNone) {
    *error = "cannot lock " + lock_path;
    return file_lock.error();
  }
  const StateFileHeader header{NewInstanceId(), 1};
  if (!WriteFileAtomically(state_path, FormatStateFile(state, header), error))
    return platform::kErrorIoDevice;
  return platform::kErrorNone;
}

}  // namespace emu
