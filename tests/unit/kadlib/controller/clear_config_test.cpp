// Clearing the controller's configuration (index 9).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "emulator/derive.h"
#include "emulator/ioasc.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using ClearConfigTest = EmulatedLibrary;

// Runs the clear call against emulated arrays and spares, then checks both the result record and
// the state left behind. The record lists what is still there afterwards, not what was removed.
// The call reads the configuration, deletes arrays, reads again, removes the spares and reads a
// last time. Deleting arrays and removing spares use the same request code, so the tests pick the
// step that fails by how many matching requests a fault lets through first.
constexpr std::uint32_t kStopArrayProtection = IoaKey(0xF2);

kad::StatusCode Clear(kad::ClearConfigResult* result) {
  kad::CtlrIdRequest request{0};
  // The pattern shows whether the call clears the record itself, including the entries after the
  // last one used.
  std::memset(result, 0xAB, sizeof(*result));
  return KadInvokeMethod(kad::kApiClearContrConfig, &request, result);
}

// A hot spare in slot 6, and array 1 without its partition table unless `keepPartitions`.
StateEdit WithSpare(bool keepPartitions = true) {
  // The flag is captured by value because the returned edit runs after this function has ended.
  return [keepPartitions](emu::State& s) {
    AddHotSpare(s, 6);
    if (!keepPartitions) s.arrays[1].sectors.clear();
  };
}

void ExpectResult(const kad::ClearConfigResult& result, const std::vector<std::uint32_t>& vds,
                  const std::vector<std::uint32_t>& spares) {
  kad::ClearConfigResult expected{};
  expected.vdCount = static_cast<std::uint8_t>(vds.size());
  std::copy(vds.begin(), vds.end(), expected.vdIds);
  expected.spareCount = static_cast<std::uint8_t>(spares.size());
  std::copy(spares.begin(), spares.end(), expected.spareIds);
  // The whole record is compared, so the list entries beyond the two counts must be zero as well.
  EXPECT_EQ(FirstDifference(result, expected), -1);
  // The counts are compared once more without the cast, which would turn a list of 256 into a
  // count of 0.
  EXPECT_EQ(result.vdCount, vds.size());
  EXPECT_EQ(result.spareCount, spares.size());
}

std::vector<std::uint16_t> ArrayIds(const emu::State& s) {
  std::vector<std::uint16_t> ids;
  for (const emu::Array& a : s.arrays) ids.push_back(a.id);
  return ids;
}

TEST_F(ClearConfigTest, TheBootVolumeStaysAndTheOtherGoes) {
  Open("boot-and-partitions", [](emu::State& s) {
    WithSpare(false)(s);
    // With the third array gone, array 0 is kept as the boot volume, and array 1, which has lost
    // its partition table, is the one to delete.
    s.arrays.erase(s.arrays.begin() + 2);
  });
  kad::ClearConfigResult result;
  ASSERT_EQ(Clear(&result), kad::kStatusSuccess);
  ExpectResult(result, {0}, {});
  const emu::State s = State(0);
  EXPECT_EQ(ArrayIds(s), std::vector<std::uint16_t>{0});
  EXPECT_FALSE(s.disks[6].hot_spare);
  EXPECT_EQ(Count(0, kStopArrayProtection), 2u) << "arrays, then spares";
  // These are the three reads that the test of failed reads below breaks one at a time.
  EXPECT_EQ(Count(0, IoaKey(0xF0)), 3u);
}

TEST_F(ClearConfigTest, VolumesWithPartitionsAreKeptToo) {
  Open("boot-and-partitions", WithSpare());
  kad::ClearConfigResult result;
  ASSERT_EQ(Clear(&result), kad::kStatusSuccess);
  // Array 2 has no partition table and is not the boot volume, so it alone is deleted.
  ExpectResult(result, {0, 1}, {});
  EXPECT_EQ(ArrayIds(State(0)), (std::vector<std::uint16_t>{0, 1}));
}

TEST_F(ClearConfigTest, NothingToClear) {
  Open("default");
  kad::ClearConfigResult result;
  // The attempt to remove spares fails and is logged when there are none, but the call as a whole
  // still succeeds.
  ASSERT_EQ(Clear(&result), kad::kStatusSuccess);
  ExpectResult(result, {}, {});
  EXPECT_TRUE(Logged("ERROR: failed to remove HotSpares")) << "a request with nothing marked";
}

TEST_F(ClearConfigTest, FailedDeleteListsEveryVirtualDiskFromTheTable) {
  Open("boot-and-partitions", WithSpare());
  // The fault is used up by the first stop request, which deletes the arrays. The one for the
  // spares has the same code and goes through.
  AddFault(0,
           kadlib_test::StatusFault(emu::FaultRequest::kIoa, 0xF2, emu::kInvalidParameterList, 1));
  kad::ClearConfigResult result;
  ASSERT_EQ(Clear(&result), kad::kStatusSuccess);
  // Entries are compared by position, so the order counts: after a failed delete the ids come as
  // 2, 1, 0, not in the rising order of the other tests.
  ExpectResult(result, {2, 1, 0}, {});
  const emu::State s = State(0);
  EXPECT_EQ(ArrayIds(s), (std::vector<std::uint16_t>{0, 1, 2}));
  EXPECT_FALSE(s.disks[6].hot_spare) << "the spares go all the same";
}

TEST_F(ClearConfigTest, ArrayWithARunningTaskCannotBeDeleted) {
  Open("rebuild-running");
  kad::ClearConfigResult result;
  ASSERT_EQ(Clear(&result), kad::kStatusSuccess);
  // The array survives because its rebuild is running. The call reports success, so only the list
  // tells the caller that something was left.
  ExpectResult(result, {0}, {});
  EXPECT_EQ(ArrayIds(State(0)), std::vector<std::uint16_t>{0});
}

TEST_F(ClearConfigTest, FailedSpareRemovalListsTheSpares) {
  Open("boot-and-partitions", WithSpare());
  emu::FaultRule second =
      kadlib_test::StatusFault(emu::FaultRequest::kIoa, 0xF2, emu::kInvalidRequest, 1);
  // Skipping one match lets the delete of the arrays pass and hits the removal of the spares.
  second.skip = 1;
  AddFault(0, second);
  kad::ClearConfigResult result;
  ASSERT_EQ(Clear(&result), kad::kStatusSuccess);
  // The spare is listed by its composite id, made of controller 0 and slot 6, while array 2 has
  // been deleted as usual.
  ExpectResult(result, {0, 1}, {kad::MakeCompositePdId(0, 6)});
  EXPECT_TRUE(State(0).disks[6].hot_spare);
  EXPECT_TRUE(Logged("ERROR: failed to remove HotSpares"));
}

// The first read ends the call; a failed second one skips the spare removal; the last one
// gives the call's status.
TEST_F(ClearConfigTest, FailedReads) {
  struct Case {
    std::uint32_t skip;
    kad::StatusCode status;
    std::uint64_t unconfigures;
    std::uint8_t spares;
  };
  // With skip 1, the delete has been sent and the second read fails, so one stop request is
  // counted, the spare is still there and is listed, and the status is success. With skip 2, both
  // stop requests have been sent and only the closing read fails.
  const Case cases[] = {{0, emu::kInvalidRequest, 0, 0},
                        {1, kad::kStatusSuccess, 1, 1},
                        {2, emu::kInvalidRequest, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    // Each case starts from a newly opened scenario, because the call before it may have deleted
    // an array and the spare.
    Open("boot-and-partitions", WithSpare());
    emu::FaultRule read =
        kadlib_test::StatusFault(emu::FaultRequest::kIoa, 0xF0, emu::kInvalidRequest, 1);
    read.skip = c.skip;
    AddFault(0, read);
    kad::ClearConfigResult result;
    EXPECT_EQ(Clear(&result), c.status);
    EXPECT_EQ(Count(0, kStopArrayProtection), c.unconfigures);
    // The count was 0xAB before the call, so a 0 here also shows that the record is cleared when
    // the call fails.
    EXPECT_EQ(result.spareCount, c.spares);
    CloseLibrary();
  }
}

TEST_F(ClearConfigTest, Refusals) {
  Open("default");
  kad::CtlrIdRequest other{1};
  kad::ClearConfigResult result;
  EXPECT_EQ(KadInvokeMethod(kad::kApiClearContrConfig, &other, &result), kad::kStatusInvalidInput);
  kad::CtlrIdRequest request{0};
  EXPECT_EQ(KadInvokeMethod(kad::kApiClearContrConfig, &request, nullptr),
            kad::kStatusInvalidInput);
  EXPECT_EQ(Requests(), 0u);
}

}  // namespace
}  // namespace kadlib_controller_test
