// The library's version (index 2), the driver's version (index 3) and the driver statistics.
#include <gtest/gtest.h>

#include <cstring>

#include "emulator/ioasc.h"
#include "kadlib/api_entries.h"
#include "kadlib/controller/driver_statistics.h"
#include "kadlib/controller_access.h"
#include "kadlib/transport/transport.h"
#include "tests/unit/kadlib_controller/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using VersionsTest = EmulatedLibrary;

TEST_F(VersionsTest, LibraryVersionNeedsNoController) {
  kad::LibVersion version;
  // Filling the record with 0xAB first makes every byte that the call fails to write show up in
  // the comparison below.
  std::memset(&version, 0xAB, sizeof(version));
  ASSERT_EQ(kad::KadGetVersion(nullptr, &version), kad::kStatusSuccess);
  EXPECT_EQ(version.buildDay, 7);
  EXPECT_EQ(version.buildMonth, 5);
  EXPECT_EQ(version.buildYear, 2010);
  EXPECT_EQ(version.version, 0x01140000u);
  // The initialiser zeroes what follows the text, so the comparison also checks the unused tail
  // and not just the visible characters.
  kad::LibVersion expected{7, 5, 2010, 0x01140000u, "Raid Management Library"};
  EXPECT_EQ(std::memcmp(&version, &expected, sizeof(version)), 0) << "the rest is zero";
  EXPECT_TRUE(Logged("--- Get Kadlib Version"));
  EXPECT_EQ(kad::KadGetVersion(nullptr, nullptr), kad::kStatusInvalidInput);
}

TEST_F(VersionsTest, DriverVersionIsTheDriversAnswer) {
  // Four different bytes, so a swapped or shifted version word could not pass as the right one.
  Open("default", [](emu::State& s) { s.controller.driver_version = 0x03020100; });
  kad::CtlrIdRequest request{0};
  kad::DriverVersionRecord record{};
  ASSERT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, &request, &record), kad::kStatusSuccess);
  std::uint32_t word;
  // The version word sits at byte 4 of the answer and the 16 characters of text start at byte 8;
  // the comparison does not cover a terminator.
  std::memcpy(&word, record.driverVersion + 4, sizeof(word));
  EXPECT_EQ(word, 0x03020100u);
  EXPECT_EQ(std::memcmp(record.driverVersion + 8, "VELMORA MINIPORT", 16), 0);
  EXPECT_EQ(Count(DriverKey(kad::kQueryDriverVersion)), 1u);
  // Together with the count above, this shows that the one driver query was the only request sent.
  EXPECT_EQ(Requests(), 1u);
}

TEST_F(VersionsTest, DriverVersionRefusals) {
  Open("default");
  kad::DriverVersionRecord record{};
  kad::CtlrIdRequest other{1};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, &other, &record), kad::kStatusInvalidInput);
  kad::CtlrIdRequest request{0};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, &request, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, nullptr, &record), kad::kStatusInvalidInput);
  // None of the three refusals may cost a request: the arguments are checked before anything is
  // sent to the controller.
  EXPECT_EQ(Requests(), 0u);

  AddFault(DriverFault(kad::kQueryDriverVersion, 170));
  // The record is dirtied so that the check below proves the failing call cleared it, rather than
  // that it was still zero from its declaration.
  std::memset(&record, 0xAB, sizeof(record));
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetDriverVersion, &request, &record),
            kad::kStatusRequestFailed);
  const kad::DriverVersionRecord zero{};
  EXPECT_EQ(std::memcmp(&record, &zero, sizeof(record)), 0);
}

TEST_F(VersionsTest, DriverStatisticsPerVirtualDisk) {
  // Slots follow the order id, not the array's position: array 2 is given order id 5, so its 51
  // reads and 52 writes are expected in slot 5 while slot 2 stays zero.
  Open("boot-and-partitions", [](emu::State& s) {
    s.arrays[0].reads = 11;
    s.arrays[0].writes = 12;
    s.arrays[2].order_id = 5;
    s.arrays[2].reads = 51;
    s.arrays[2].writes = 52;
  });
  kad::ControllerAccess access;
  // The statistics function is called directly and not through KadInvokeMethod, so the test takes
  // access to controller 0 itself before the call.
  ASSERT_EQ(access.Begin(0, kad::kShareNone), kad::kStatusSuccess);
  kad::DriverStatistics stats;
  std::memset(&stats, 0xAB, sizeof(stats));
  ASSERT_EQ(kad::KadGetDriverStatistics(0, &stats), kad::kStatusSuccess);
  // The first group holds the reads and the second the writes, eight slots each.
  const kad::DriverStatistics expected{{11, 0, 0, 0, 0, 51, 0, 0}, {12, 0, 0, 0, 0, 52, 0, 0}};
  EXPECT_EQ(std::memcmp(&stats, &expected, sizeof(stats)), 0);

  EXPECT_EQ(kad::KadGetDriverStatistics(0, nullptr), kad::kStatusInvalidInput);
}

TEST_F(VersionsTest, DriverStatisticsFailureLeavesZeros) {
  Open("boot-and-partitions", [](emu::State& s) { s.arrays[0].reads = 11; });
  // The fault is added after Open, so initialisation runs undisturbed and only the statistics
  // query meets it.
  AddFault(DriverFault(kad::kQueryStatistics, 31));
  kad::ControllerAccess access;
  ASSERT_EQ(access.Begin(0, kad::kShareNone), kad::kStatusSuccess);
  kad::DriverStatistics stats;
  std::memset(&stats, 0xAB, sizeof(stats));
  EXPECT_EQ(kad::KadGetDriverStatistics(0, &stats), kad::kStatusRequestFailed);
  const kad::DriverStatistics zero{};
  // The caller gets zeros and not the 0xAB filling, so a failed query cannot be mistaken for real
  // counts.
  EXPECT_EQ(std::memcmp(&stats, &zero, sizeof(stats)), 0);
  EXPECT_TRUE(Logged("--- ioctl call failed in KadGetDriverStatistics"));
}

}  // namespace
}  // namespace kadlib_controller_test
