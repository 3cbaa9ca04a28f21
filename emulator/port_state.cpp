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
#include "platform/file.h"

namespace emu {
namespace {

// Closes a C stream on every path.
// Reads up to `limit` bytes (everything when 0). False when the file cannot be opened.
bool ReadFile(const std::string& path, std::size_t limit, std::string* text) {
  platform::File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  text->clear();
  char chunk[4096];
  while (limit == 0 || text->size() < limit) {
    const std::size_t want =
        limit == 0 ? sizeof chunk : std::min(sizeof chunk, limit - text->size());
    const std::size_t got = std::fread(chunk, 1, want, file.get());
    text->append(chunk, got);
    if (got < want) break;
  }
  return !std::ferror(file.get());
}

// Writes `text` to a new file beside `path` and renames it over `path`.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  const std::string temporary = path + ".new";
  {
    platform::File file(std::fopen(temporary.c_str(), "wb"));
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fflush(file.get()) != 0) {
      *error = "cannot write " + temporary;
      return false;
    }
  }
  std::error_code ec;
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

// Touches no file: the state stays unset until the first Transact loads it, so a port can be made
// before its state file exists.
std::shared_ptr<PortState> PortState::FromFile(std::string state_path, std::string lock_path) {
  std::shared_ptr<PortState> port(new PortState());
  port->file_backed_ = true;
  port->path_ = std::move(state_path);
  port->lock_path_ = std::move(lock_path);
  return port;
}

platform::SysError PortState::Load(std::string* error) {
  std::string text;
  if (!ReadFile(path_, kStateFileHeaderBytes, &text)) {
    state_.reset();
    *error = "cannot read " + path_;
    return platform::kErrorFileNotFound;
  }
  StateFileHeader header;
  if (state_ && ParseStateFileHeader(text, &header) && header == header_)
    return platform::kErrorNone;
  State loaded;
  if (!ReadFile(path_, 0, &text) || !ParseStateFile(text, &loaded, &header, error) ||
      !CheckState(loaded, error)) {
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
  // Counts are merged before formatting, so they go out in the same write as the change.
  MergePending(*state_);
  pending_.clear();
  if (!file_backed_) return platform::kErrorNone;
  StateFileHeader next = header_;
  // If this process writes generation 5 over 4, another one caching 4 sees the difference at its
  // next Load and reads the file again. header_ takes the new value only once the rename has
  // succeeded.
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
    // Counted before Transact decides whether to write, so a request that changes the state has
    // its own count in that write; otherwise the count waits in pending_.
    ++pending_[outcome.counter_key];
    return outcome.changed;
  });
  // A failed transaction takes precedence over the request's own outcome, and `bytes_returned` is
  // left untouched on either kind of error.
  if (error != platform::kErrorNone) return error;
  if (outcome.error == platform::kErrorNone)
    bytes_returned = static_cast<std::uint32_t>(buffer.size());
  return outcome.error;
}

platform::SysError PortState::Open() {
  Outcome outcome;
  const platform::SysError error = Transact([&](State& state) {
    outcome = emu::Open(state);
    ++pending_[outcome.counter_key];
    return outcome.changed;
  });
  return error != platform::kErrorNone ? error : outcome.error;
}

platform::SysError PortState::Flush() {
  {
    // This lock must be released before Transact, which takes the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.empty()) return platform::kErrorNone;
  }
  return Transact([](State&) { return true; });
}

platform::SysError PortState::ResetCounters(std::string* error) {
  return Transact(
      [this](State& state) {
        // Store merges pending_ after the action, so counts left here would reappear in the
        // cleared table.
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
        // Merged into the copy only: pending_ keeps its counts for a later write, and adding them
        // to `current` as well would count them twice.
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
  // The fresh instance id makes processes that cached the old device reload and discard their
  // pending counts.
  const StateFileHeader header{NewInstanceId(), 1};
  if (!WriteFileAtomically(state_path, FormatStateFile(state, header), error))
    return platform::kErrorIoDevice;
  return platform::kErrorNone;
}

}  // namespace emu
