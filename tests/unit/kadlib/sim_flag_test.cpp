// The simulator flag file "KadSimConf.txt".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kadlib/global_config.h"
#include "kadlib/session.h"
#include "platform/install_dir.h"
#include "tests/support/install_home.h"
#include "tests/support/kadlib/library_fixture.h"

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
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the library reads it.
  if (c.content != nullptr) std::ofstream(home_.Path("conf/KadSimConf.txt")) << c.content;
  // Starting from 1 shows that the cases expecting 0 really clear the flag, also when the file is
  // missing or has no SIM_FLAG entry.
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
                      SimFlagCase{"OtherEntriesOnly", "LOG_LEVEL = 4\n", kad::kStatusInvalidInput,
                                  0},
                      SimFlagCase{"AmongOthers", "LOG_LEVEL = 4\nSIM_FLAG : 1\nPORT = 3\n", 0, 1},
                      SimFlagCase{"Empty", "", kad::kStatusInvalidInput, 0},
                      SimFlagCase{"OverlongWordThrowsTheReadOffTrack",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 = 1\nSIM_FLAG = 1\n",
                                  kad::kStatusInvalidInput, 0}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The path is built in 256 bytes: a configuration directory that leaves no room for the whole file
// name is refused as unknown, where a cut name would quietly try some other file.
TEST_F(LibraryFixture, SimFlagPathMustFitWhole) {
  const std::string sep = platform::kPathSeparator;
  struct Case {
    std::size_t confDirLength;  // with its trailing separator
    kad::StatusCode status;
    std::uint8_t flag;
  };
  for (const Case c :
       {Case{241, kad::kStatusSuccess, 1}, Case{242, kad::kStatusRequestFailed, 0}}) {
    SCOPED_TRACE(c.confDirLength);
    // The installation directory is home, a separator and a padding name; "conf" and two
    // separators follow.
    ASSERT_LT(home_.path().size() + 1 + 6, c.confDirLength);
    const std::string install =
        home_.MakeDir(std::string(c.confDirLength - home_.path().size() - 1 - 6, 'd'));
    const std::string conf = install + sep + "conf" + sep;
    ASSERT_EQ(conf.size(), c.confDirLength);
    std::filesystem::create_directories(conf);
    std::ofstream(conf + "KadSimConf.txt") << "SIM_FLAG = 1\n";
    // The file a cut name would open instead.
    std::ofstream(conf + "KadSimConf.tx") << "SIM_FLAG = 1\n";
    dravo_test::SetInstallHomeForTest(install);
    kad::gConfig.simFlag = 1;
    EXPECT_EQ(kad::KadReadSimFlag(), c.status);
    EXPECT_EQ(kad::gConfig.simFlag, c.flag);
    EXPECT_EQ(Logged("Error : Failed to get Config directory"), c.status != kad::kStatusSuccess);
  }
}

// A file longer than such a file can be is not read at all, as if it could not be opened.
TEST_F(LibraryFixture, SimFlagFileLongerThanAnySuchFileIsNotRead) {
  std::ofstream(home_.Path("conf/KadSimConf.txt")) << "SIM_FLAG = 1\n" << std::string(65536, ' ');
  kad::gConfig.simFlag = 1;
  EXPECT_EQ(kad::KadReadSimFlag(), kad::kStatusSuccess);
  EXPECT_EQ(kad::gConfig.simFlag, 0);
  EXPECT_TRUE(Logged("ERROR : Failed to open File " + home_.Path("conf/KadSimConf.txt")));
  EXPECT_TRUE(
      Logged("ERROR : " + home_.Path("conf/KadSimConf.txt") + " is longer than 65536 bytes"));
}

TEST_F(LibraryFixture, SimulatorModeWithoutASimulatorLeavesTheLibraryClosed) {
  std::ofstream(home_.Path("conf/KadSimConf.txt")) << "SIM_FLAG = 1\n";
  kad::KadInitInput input{"KadTest"};
  EXPECT_EQ(KadInvokeMethod(kad::kApiInit, &input, nullptr), kad::kStatusRequestFailed);
  EXPECT_TRUE(Logged("ERROR :2 connecting to the server failed"));
  kad::ContrList list;
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusNotPermitted);
}

}  // namespace
}  // namespace kadlib_test
