// The simulator flag file "KadSimConf.txt".
#include <gtest/gtest.h>

#include <fstream>

#include "kadlib/global_config.h"
#include "kadlib/session.h"
#include "tests/unit/kadlib/library_fixture.h"

namespace kadlib_test {
namespace {

struct SimFlagCase {
  const char* name;
  const char* content;  // null: no file
  kad::StatusCode status;
  std::uint8_t flag;
};

class SimFlagTest : public LibraryFixture, public ::testing::WithParamInterface<SimFlagCase> {};

TEST_P(SimFlagTest, LastSimFlagEntryDecides) {
  const SimFlagCase c = GetParam();
  if (c.content != nullptr) std::ofstream(home_.Path("conf/KadSimConf.txt")) << c.content;
  kad::gConfig.simFlag = 1;
  EXPECT_EQ(kad::KadReadSimFlag(), c.status);
  EXPECT_EQ(kad::gConfig.simFlag, c.flag);
  if (c.content == nullptr) {
    EXPECT_TRUE(Logged("ERROR : Failed to open File " + home_.Path("conf/KadSimConf.txt")));
  }
  if (c.status == kad::kStatusInvalidInput) {
    EXPECT_TRUE(Logged("ERROR : Could not find Simulator Setting"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    SimFlag, SimFlagTest,
    ::testing::Values(SimFlagCase{"NoFile", nullptr, 0, 0},
                      SimFlagCase{"On", "SIM_FLAG = 1\n", 0, 1},
                      SimFlagCase{"NonZeroIsOn", "SIM_FLAG = 7", 0, 1},
                      SimFlagCase{"OffThenOn", "SIM_FLAG = 0\nSIM_FLAG = 1\n", 0, 1},
                      SimFlagCase{"OnThenOff", "SIM_FLAG = 1\nSIM_FLAG = 0\n", 0, 0},
                      SimFlagCase{"OtherEntriesOnly", "LOG_LEVEL = 4\n",
                                  kad::kStatusInvalidInput, 0},
                      SimFlagCase{"AmongOthers", "LOG_LEVEL = 4\nSIM_FLAG : 1\nPORT = 3\n", 0, 1},
                      SimFlagCase{"Empty", "", kad::kStatusInvalidInput, 0},
                      SimFlagCase{"OverlongWordThrowsTheReadOffTrack",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 = 1\nSIM_FLAG = 1\n",
                                  kad::kStatusInvalidInput, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibraryFixture, SimulatorModeIsNotAvailableAndLeavesTheLibraryClosed) {
  std::ofstream(home_.Path("conf/KadSimConf.txt")) << "SIM_FLAG = 1\n";
  kad::KadInitInput input{"KadTest"};
  EXPECT_EQ(KadInvokeMethod(kad::kApiInit, &input, nullptr), kad::kStatusNotSupported);
  kad::ContrList list;
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusNotPermitted);
}

}  // namespace
}  // namespace kadlib_test
