// What a command handler sees: the state, the parsed request and its resolved target, and the
// data area to answer into (or to read parameter data from).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "emulator/ioasc.h"
#include "emulator/state.h"
#include "wire/ioa_packet.h"

namespace emu {

enum class TargetKind : std::uint8_t {
  kController = 1,
  kEnclosure = 2,
  kDisk = 4,
  kVolume = 8,
};

struct Target {
  TargetKind kind = TargetKind::kController;
  std::uint32_t handle = wire::kControllerHandle;
  Disk* disk = nullptr;    // kDisk
  Array* array = nullptr;  // kVolume
};

struct Request {
  std::uint8_t type = 0;
  std::uint32_t handle = 0;
  std::span<const std::uint8_t> cdb;         // 16 bytes
  std::span<const std::uint8_t> additional;  // additional data, empty in the basic form
  std::span<std::uint8_t> data;              // the N data bytes after the fixed part
  bool data_out = false;
};

struct Context {
  State& state;
  const Request& request;
  Target target;
  bool changed = false;  // set by handlers that change the state

  std::span<const std::uint8_t> cdb() const { return request.cdb; }

  // A change the array configuration shows: copies of it taken before are stale from now on.
  void ConfigurationChanged() {
    ++state.config_sequence;
    changed = true;
  }

  // Transfers an answer: at most `allocation` bytes and never more than the data area holds.
  Ioasc Answer(std::span<const std::uint8_t> bytes, std::size_t allocation) {
    const std::size_t n = std::min({bytes.size(), allocation, request.data.size()});
    std::copy_n(bytes.begin(), n, request.data.begin());
    return kGood;
  }

  // Parameter data sent to the controller: at most `length` bytes of the data area.
  std::span<const std::uint8_t> Parameters(std::size_t length) const {
    return std::span<const std::uint8_t>(request.data).first(std::min(length, request.data.size()));
  }
};

using Handler = Ioasc (*)(Context&);

}  // namespace emu
