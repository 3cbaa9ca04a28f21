// A library fixture with controller 0 set up as discovery would leave it, served by a fake
// device: for tests of the transport and the command builders below the API.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/ioa_packet.h"
#include "tests/support/kadlib/fake_device.h"
#include "tests/support/kadlib/library_fixture.h"

namespace kadlib_test {

inline constexpr char kPort0[] = "\\\\.\\Scsi0:";

class FakeControllerFixture : public LibraryFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens controller 0's device for the builders (ztv_open, not shared).
  void OpenController();
  void CloseController();
  // The command block of recorded request `index` as upper-case hexadecimal digits.
  std::string CdbHex(std::size_t index) const;

  FakeDeviceBackend backend_;
};

std::string Hex(const std::uint8_t* bytes, std::size_t length);

}  // namespace kadlib_test
