// The test executable of the state tests. Started with "--child DIR ROUNDS" it plays a second
// process on the installation DIR instead of running the tests: ROUNDS times it advances the
// clock of port 0 by one and sends one INQUIRY, each its own transaction.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "emulator/paths.h"
#include "emulator/port_state.h"
#include "tests/support/emulator/packets.h"

namespace {

int RunChild(const std::string& dir, int rounds) {
  const auto port = emu::PortState::FromFile(emu::StateFilePath(dir, 0), emu::LockFilePath(dir, 0));
  for (int i = 0; i < rounds; ++i) {
    const auto tick = [](emu::State& s) {
      ++s.clock;
      return true;
    };
    if (port->Transact(tick) != platform::kErrorNone) return 1;
    emu::Bytes packet = emu::test::IoaPacket(wire::kRequestScsi, wire::kControllerHandle,
                                             emu::test::MakeCdb({0x12, 0, 0, 0, 100}), 100);
    std::uint32_t returned = 0;
    if (port->Execute(platform::kIoctlScsiMiniport, packet, returned) != platform::kErrorNone)
      return 1;
  }
  return port->Flush() == platform::kErrorNone ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
    return RunChild(argv[2], std::atoi(argv[3]));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
