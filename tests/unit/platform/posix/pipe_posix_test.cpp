// The socket files: where they are, who may use them, deep installation directories, a second
// server of one name, a file left by a server that died.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/pipe.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"

namespace platform_test {
namespace {

using platform::PipeAccess;
using platform::PipeDirection;
using platform::PipeHandle;

class PipePosixTest : public ::testing::Test {
 protected:
  void Use(const std::string& home) { dravo_test::SetInstallHomeForTest(home); }
  // A round trip through "\\.\pipe\Echo": true when the byte came through.
  static bool RoundTrip() {
    PipeHandle server = nullptr;
    PipeHandle client = nullptr;
    if (platform::PipeCreateServer("\\\\.\\pipe\\Echo", PipeDirection::kInbound, 1024, nullptr,
                                   &server) != 0) {
      return false;
    }
    bool ok = platform::PipeConnect("\\\\.\\pipe\\Echo", PipeAccess::kWrite, &client) == 0;
    std::uint8_t byte = 42;
    std::uint32_t count = 0;
    ok = ok && platform::PipeWrite(client, std::span(&byte, 1), &count) == 0;
    byte = 0;
    ok = ok && platform::PipeRead(server, std::span(&byte, 1), 5000, &count) == 0 && byte == 42;
    if (client != nullptr) platform::PipeClose(&client);
    platform::PipeClose(&server);
    return ok;
  }
  dravo_test::TempDir temp_;
};

TEST_F(PipePosixTest, SocketInRunForOwnerAndGroupOnly) {
  Use(temp_.path());
  PipeHandle server = nullptr;
  ASSERT_EQ(platform::PipeCreateServer("\\\\.\\pipe\\S2RMainPipe", PipeDirection::kInbound, 1024,
                                       nullptr, &server),
            0u);
  struct stat run {
  }, socketFile{};
  ASSERT_EQ(stat(temp_.Path("run").c_str(), &run), 0);
  ASSERT_EQ(stat(temp_.Path("run/S2RMainPipe.pipe").c_str(), &socketFile), 0);
  EXPECT_EQ(run.st_mode & 07777, 0770u);
  EXPECT_TRUE(S_ISSOCK(socketFile.st_mode));
  EXPECT_EQ(socketFile.st_mode & 0777, 0660u);
  EXPECT_EQ(platform::PipeClose(&server), 0u);
  EXPECT_NE(access(temp_.Path("run/S2RMainPipe.pipe").c_str(), F_OK), 0);
}

TEST_F(PipePosixTest, InstallationPathLongerThanASocketAddress) {
  std::string deep = temp_.MakeDir(std::string(60, 'a') + "/" + std::string(60, 'b'));
  ASSERT_GT(deep.size() + std::strlen("/run/Echo.pipe"), sizeof(sockaddr_un::sun_path));
  Use(deep);
  EXPECT_TRUE(RoundTrip());
}

TEST_F(PipePosixTest, SecondServerWhileTheFirstWaitsIsBusy) {
  Use(temp_.path());
  PipeHandle first = nullptr;
  PipeHandle second = nullptr;
  ASSERT_EQ(platform::PipeCreateServer("Echo", PipeDirection::kInbound, 1024, nullptr, &first), 0u);
  EXPECT_EQ(platform::PipeCreateServer("Echo", PipeDirection::kInbound, 1024, nullptr, &second),
            platform::kErrorPipeBusy);
  EXPECT_EQ(second, nullptr);
  // The refused server left the first one's socket in place.
  PipeHandle client = nullptr;
  EXPECT_EQ(platform::PipeConnect("Echo", PipeAccess::kWrite, &client), 0u);
  platform::PipeClose(&client);
  platform::PipeClose(&first);
}

TEST_F(PipePosixTest, SocketFileOfADeadServerIsReplaced) {
  Use(temp_.path());
  temp_.MakeDir("run");
  // A bound socket whose process is gone: the file stays, nobody listens.
  int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = temp_.Path("run/Echo.pipe");
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(stale);
  PipeHandle client = nullptr;
  EXPECT_EQ(platform::PipeConnect("Echo", PipeAccess::kWrite, &client),
            platform::kErrorFileNotFound);
  EXPECT_TRUE(RoundTrip());
}

TEST_F(PipePosixTest, NamesThatAreNoPlainFileName) {
  Use(temp_.path());
  for (const char* name : {"\\\\.\\pipe\\", "\\\\.\\pipe\\..", "\\\\.\\pipe\\a/b", "a\\b"}) {
    SCOPED_TRACE(name);
    PipeHandle pipe = nullptr;
    EXPECT_EQ(platform::PipeCreateServer(name, PipeDirection::kInbound, 1024, nullptr, &pipe),
              platform::kErrorInvalidName);
    EXPECT_EQ(platform::PipeConnect(name, PipeAccess::kRead, &pipe), platform::kErrorInvalidName);
  }
}

}  // namespace
}  // namespace platform_test
