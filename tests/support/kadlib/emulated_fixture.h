// Library tests against the emulator: the test's installation gets the controllers of a
// scenario (a fresh state for every test), and the library is opened on it in-process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/counters.h"
#include "emulator/state.h"
#include "kadlib/kadlib.h"
#include "tests/support/kadlib/library_fixture.h"

namespace kadlib_test {

class EmulatedFixture : public LibraryFixture {
 protected:
  // Replaces the installation's emulated controllers with those of `scenario` ("none": none).
  void Install(const std::string& scenario);
  // Changes the emulated state of `port`.
  void Modify(int port, const std::function<void(emu::State&)>& edit);
  emu::State State(int port) const;
  void AddFault(int port, const emu::FaultRule& rule);
  // Requests of `port` counted under `key` (emu::CounterKey).
  std::uint64_t Count(int port, std::uint32_t key) const;

  // KadInvokeMethod index 0 for the client "KadTest".
  static kad::StatusCode OpenLibrary();
  static kad::StatusCode CloseLibrary();
};

// A fault rule for one command: IOA or SCSI opcode (and service action), answered with `value`.
emu::FaultRule StatusFault(emu::FaultRequest request, int opcode, std::uint32_t ioasc,
                           std::uint32_t times = 1);

}  // namespace kadlib_test
