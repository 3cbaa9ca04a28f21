// Library tests of the firmware, pass-through, disk property and creation operations: the real
// library in-process against a fresh emulated installation per test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/counters.h"
#include "emulator/state.h"
#include "tests/support/kadlib/emulated_fixture.h"

namespace kadlib_create_test {

class CreateFixture : public kadlib_test::EmulatedFixture {
 protected:
  // Installs `scenario`, lets `edit` change port 0's state and opens the library on it.
  void Start(
      const std::string& scenario,
      const std::function<void(emu::State&)>& edit = [](emu::State&) {});

  // Writes `bytes` to the file `name` of the test's directory; returns its path.
  std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

  // The hexadecimal dumps of the command blocks sent so far whose first byte is `opcode`
  // ("3B0700..."), in order.
  std::vector<std::string> CommandBlocks(std::uint8_t opcode) const;
  // Port 0's disk in `slot`, as the emulator holds it now.
  emu::Disk DiskInSlot(std::uint8_t slot) const;
  // Requests of port 0 of one kind and command.
  std::uint64_t Requests(emu::CounterKind kind, std::uint8_t opcode,
                         std::int16_t serviceAction = -1) const;
};

// A command block as the log dumps it: upper-case hexadecimal digits, 32 of them.
std::string CdbHex(std::initializer_list<std::uint8_t> bytes);

}  // namespace kadlib_create_test
