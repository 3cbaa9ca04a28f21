// An emulated library opened on a scenario, with controller 0's access frame open, for the
// operations that run inside it.
#pragma once

#include <memory>
#include <string>

#include "kadlib/controller_access.h"
#include "tests/support/kadlib/emulated_fixture.h"

namespace kadlib_test {

class OpenControllerFixture : public EmulatedFixture {
 protected:
  void TearDown() override;

  // Installs `scenario`, lets `edit` change port 0's state, opens the library and the frame.
  void Open(
      const std::string& scenario,
      const std::function<void(emu::State&)>& edit = [](emu::State&) {});

  std::unique_ptr<kad::ControllerAccess> access_;
};

}  // namespace kadlib_test
