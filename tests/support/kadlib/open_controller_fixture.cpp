#include "tests/support/kadlib/open_controller_fixture.h"

#include "kadlib/transport/transport.h"

namespace kadlib_test {

void OpenControllerFixture::TearDown() {
  access_.reset();
  EmulatedFixture::TearDown();
}

void OpenControllerFixture::Open(const std::string& scenario,
                                 const std::function<void(emu::State&)>& edit) {
  Install(scenario);
  Modify(0, edit);
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  access_ = std::make_unique<kad::ControllerAccess>();
  ASSERT_EQ(access_->Begin(0, kad::kShareNone), kad::kStatusSuccess);
}

}  // namespace kadlib_test
