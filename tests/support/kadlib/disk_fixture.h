// Tests of the disk and virtual disk operations: the real library, opened in-process on an
// emulated controller at port 0, called through KadInvokeMethod as any client calls it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/counters.h"
#include "emulator/state.h"
#include "kadlib/kadlib.h"
#include "tests/support/kadlib/emulated_fixture.h"

namespace kadlib_test {

// What a configuration change may alter in the emulated controller: a refused request leaves
// all of it as it was. (Reads and writes of volumes are counted, so they are left out.)
struct Configuration {
  std::uint32_t sequence;
  std::vector<emu::Disk> disks;
  std::vector<emu::Array> arrays;
  std::vector<emu::Task> tasks;
  bool operator==(const Configuration&) const = default;
};

class DiskFixture : public EmulatedFixture {
 protected:
  // Installs `scenario`, lets `edit` change port 0's state and opens the library.
  void Open(
      const std::string& scenario,
      const std::function<void(emu::State&)>& edit = [](emu::State&) {});

  static kad::StatusCode Call(std::int32_t index, void* in, void* out = nullptr);

  Configuration CurrentConfiguration() const;
  // Advances the emulator's clock by `ticks` seconds.
  void Tick(std::uint64_t ticks);
  // Requests of port 0 with this IOA opcode (and service action).
  std::uint64_t IoaCount(std::uint8_t opcode, std::int16_t serviceAction = -1) const;
  // The handle of the disk in `slot`.
  std::uint32_t DiskHandle(std::uint8_t slot) const;
  // For a test that runs several cases: whether `text` was logged after the first `mark` lines.
  std::size_t LogMark() const { return LogLines().size(); }
  bool LoggedSince(std::size_t mark, const std::string& text) const;
  // Whether the waits asked for include one of `ms`.
  static bool Slept(std::uint32_t ms);
};

// The CompositePdId of `slot` in the controller's one enclosure.
constexpr std::uint32_t Slot(std::uint8_t slot) { return kad::MakeCompositePdId(0, slot); }

}  // namespace kadlib_test
