// The library's version (index 2) and the driver's version (index 3).
#include <gtest/gtest.h>

#include <cstring>

#include "emulator/ioasc.h"
#include "kadlib/api_entries.h"
#include "wire/ioa_packet.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using VersionsTest = EmulatedLibrary;

// The handle is null and the test calls no Open first, so a dependency on an open controller would
// show up as a failed status.
TEST_F(VersionsTest, LibraryVersionNeedsNoController) {
  kad::LibVersion version;
  // The 0xAB fill exposes bytes the call leaves unwritten, because the whole structure is compared
  // below.
  std::memset(&version, 0xAB, sizeof(version));
  ASSERT_EQ(kad::KadGetVersion(nullptr, &version), kad::kStatusSuccess);
  EXPECT_EQ(version.buildDay, 7);
  EXPECT_EQ(version.buildMonth, 5);
  EXPECT_EQ(version.buildYear, 2010);
  EXPECT_EQ(version.version, 0x01140000u);
  kad::LibVersion expected{7, 5, 2010, 0x01140000u, "Raid Management Library"};
  EXPECT_EQ(std::memcmp(&version, &expected, sizeof(version)), 0) << "the rest is zero";
  EXPECT_TRUE(Logged("--- Get Kadlib Version"));
  EXPECT_EQ(kad::KadGetVersion(nullptr, nullptr), kad::kStatusInvalidInput);
}

TEST_F(VersionsTest, DriverVersionIsTheDriversAnswer) {
  Open("default", [](emu::State& s) { s.controller.driver_version = 0x03020100; });
  kad::CtlrIdRequest request{0};
  kad::DriverVersionRecord record{};
  ASSERT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, &request, &record), kad::kStatusSuccess);
  std::uint32_t word;
  // The version is read from byte 4 with memcpy, since the field is raw bytes and may not be
  // aligned for a 32-bit load.
  std::memcpy(&word, record.driverVersion + 4, sizeof(word));
  EXPECT_EQ(word, 0x03020100u);
  // Sixteen characters are compared, so the literal's terminating zero takes no part.
  EXPECT_EQ(std::memcmp(record.driverVersion + 8, "VELMORA MINIPORT", 16), 0);
  EXPECT_EQ(Count(0, DriverKey(wire::kQueryDriverVersion)), 1u);
  EXPECT_EQ(Requests(), 1u);
}

TEST_F(VersionsTest, DriverVersionRefusals) {
  Open("default");
  kad::DriverVersionRecord record{};
  kad::CtlrIdRequest other{1};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, &other, &record), kad::kStatusInvalidInput);
  kad::CtlrIdRequest request{0};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, &request, nullptr),
            kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, nullptr, &record), kad::kStatusInvalidInput);
  // A count of zero shows that all three calls were refused before a request went out, so the
  // fault added next is first met by the valid call.
  EXPECT_EQ(Requests(), 0u);

  AddFault(0, DriverFault(wire::kQueryDriverVersion, 170));
  // After the failed call the record must equal all zeros; the fill proves that the call cleared
  // it.
  std::memset(&record, 0xAB, sizeof(record));
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, &request, &record),
            kad::kStatusRequestFailed);
  const kad::DriverVersionRecord zero{};
  EXPECT_EQ(std::memcmp(&record, &zero, sizeof(record)), 0);
}

}  // namespace
}  // namespace kadlib_controller_test
