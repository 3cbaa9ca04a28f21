/*
 * Fills entry 0 of the library's global configuration by hand and serves its path from a fake
 * device that answers with status 0, so transport code runs without discovery. The entry is
 * global, so TearDown must reset it before the next test. Tests open the controller themselves and
 * then inspect the recorded requests.
 */
#include "tests/support/kadlib/fake_controller_fixture.h"

#include <cstdio>

#include "kadlib/global_config.h"
#include "kadlib/transport/transport.h"

namespace kadlib_test {

std::string Hex(const std::uint8_t* bytes, std::size_t length) {
  std::string text;
  char digits[3];
  for (std::size_t i = 0; i < length; ++i) {
    std::snprintf(digits, sizeof(digits), "%.2X", bytes[i]);
    text += digits;
  }
  return text;
}

void FakeControllerFixture::SetUp() {
  LibraryFixture::SetUp();
  backend_.Serve(kPort0, AnswerWith(0));
  kad::ControllerEntry& entry = kad::gConfig.controllers[0];
  entry = kad::ControllerEntry{};
  entry.openLock = MutexCreate();
  entry.deviceHandle = platform::kInvalidDevice;
  std::snprintf(entry.devicePath, sizeof(entry.devicePath), "%s", kPort0);
  entry.ctlrId = 0;
  kad::gConfig.ctrlCount = 1;
}

void FakeControllerFixture::TearDown() {
  // A test may end with the controller still open, even several times over. It is closed until
  // openCount reaches 0, before its lock is destroyed and the entry is wiped.
  kad::ControllerEntry& entry = kad::gConfig.controllers[0];
  while (entry.openCount > 0) CloseController();
  MutexClose(&entry.openLock);
  entry = kad::ControllerEntry{};
  kad::gConfig.ctrlCount = 0;
  LibraryFixture::TearDown();
}

void FakeControllerFixture::OpenController() {
  kad::ControllerEntry& entry = kad::gConfig.controllers[0];
  ASSERT_EQ(kad::ztv_open(0, entry.devicePath, kad::kAccessReadWrite, kad::kShareNone,
                          &entry.deviceHandle),
            kad::kStatusSuccess);
}

void FakeControllerFixture::CloseController() {
  kad::ztv_close(0, &kad::gConfig.controllers[0].deviceHandle);
}

std::string FakeControllerFixture::CdbHex(std::size_t index) const {
  const auto requests = backend_.requests();
  // No hexadecimal dump equals this text, so a comparison fails with a readable reason instead of
  // indexing past the end.
  if (index >= requests.size()) return "(no request)";
  const wire::IoaRequest request = RequestHeader(requests[index]);
  return Hex(request.cdb, sizeof(request.cdb));
}

}  // namespace kadlib_test
