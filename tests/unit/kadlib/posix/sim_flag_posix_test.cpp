// A FIFO in place of the simulator flag file would hold the library's start up forever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "kadlib/global_config.h"
#include "kadlib/session.h"
#include "tests/support/kadlib/library_fixture.h"

namespace kadlib_test {
namespace {

TEST_F(LibraryFixture, SimFlagFifoIsNotWaitedOn) {
  const std::string path = home_.Path("conf/KadSimConf.txt");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  kad::gConfig.simFlag = 1;
  EXPECT_EQ(kad::KadReadSimFlag(), kad::kStatusSuccess);
  EXPECT_EQ(kad::gConfig.simFlag, 0);
  EXPECT_TRUE(Logged("ERROR : " + path + " is not a regular file"));
}

}  // namespace
}  // namespace kadlib_test
