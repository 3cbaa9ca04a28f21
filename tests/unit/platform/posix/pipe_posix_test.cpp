// The socket files: where they are, who may use them, peers of another user, deep installation
// directories, a second server of one name, a file left by a server that died.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstring>
#include <string>

#include "platform/pipe.h"
#include "platform/pipe_listener.h"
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

TEST_F(PipePosixTest, SocketInRunForItsOwnerOnly) {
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
  EXPECT_EQ(socketFile.st_mode & 0777, 0600u);
  struct stat claim {};
  ASSERT_EQ(stat(temp_.Path("run/S2RMainPipe.pipe.lock").c_str(), &claim), 0);
  EXPECT_EQ(claim.st_mode & 0777, 0600u);
  EXPECT_EQ(platform::PipeClose(&server), 0u);
  EXPECT_NE(access(temp_.Path("run/S2RMainPipe.pipe").c_str(), F_OK), 0);
}

// Plays another user who shares root's group (gid 0): in a child, as uid 65534, either listens on
// `socketPath` (any mode, as a squatter would) or connects to it and writes. Returns once the
// child is set (false: it failed).
constexpr uid_t kOtherUser = 65534;

bool StartOtherUser(const std::string& socketPath, bool listens, pid_t* started) {
  int signal[2];
  if (pipe(signal) != 0) return false;
  const pid_t child = fork();
  if (child != 0) {
    close(signal[1]);
    char byte = 0;
    const bool ready = child > 0 && read(signal[0], &byte, 1) == 1;
    close(signal[0]);
    *started = child;
    return ready;
  }
  const int ready = signal[1];
  if (setuid(kOtherUser) != 0) _exit(2);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socketPath.c_str());
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  if (listens ? bind(fd, raw, sizeof address) != 0 || chmod(socketPath.c_str(), 0777) != 0 ||
                    listen(fd, 4) != 0
              : connect(fd, raw, sizeof address) != 0 || write(fd, "x", 1) != 1) {
    _exit(3);
  }
  if (write(ready, "r", 1) != 1) _exit(4);
  if (listens) {
    int peer = accept(fd, nullptr, nullptr);
    char byte = 0;
    _exit(peer >= 0 && read(peer, &byte, 1) == 1 ? 10 : 0);  // 10: root's event reached us
  }
  pause();
  _exit(0);
}

int EndChild(pid_t child) {
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A shared group is not trust: neither a server nor a client of another user gets through.
TEST_F(PipePosixTest, PeersOfAnotherUserAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to play another user";
  Use(temp_.path());
  ASSERT_EQ(chmod(temp_.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(temp_.MakeDir("run").c_str(), 0777), 0);  // as careless as the reproducer's
  pid_t squatter = -1;
  ASSERT_TRUE(StartOtherUser(temp_.Path("run/Squat.pipe"), true, &squatter));
  PipeHandle client = nullptr;
  EXPECT_EQ(platform::PipeConnect("Squat", PipeAccess::kWrite, &client),
            platform::kErrorAccessDenied);
  EXPECT_EQ(client, nullptr);
  EXPECT_NE(EndChild(squatter), 10);  // killed waiting, or saw the connection end: no event

  platform::PipeListenerHandle listener = nullptr;
  ASSERT_EQ(platform::PipeListen("Main", PipeDirection::kInbound, 1024, nullptr, &listener), 0u);
  ASSERT_EQ(chmod(temp_.Path("run/Main.pipe").c_str(), 0777), 0);  // only the check is left
  pid_t sender = -1;
  ASSERT_TRUE(StartOtherUser(temp_.Path("run/Main.pipe"), false, &sender));
  PipeHandle peer = nullptr;
  EXPECT_EQ(platform::PipeAccept(listener, 300, &peer), platform::kErrorTimeout);
  EXPECT_EQ(peer, nullptr);
  EndChild(sender);
  platform::PipeListenerClose(&listener);
}

TEST_F(PipePosixTest, InstallationPathLongerThanASocketAddress) {
  std::string deep = temp_.MakeDir(std::string(60, 'a') + "/" + std::string(60, 'b'));
  // The two directory names and the slash between them already make 121 characters, while sun_path
  // holds 108 on Linux. The check makes sure that the path really is too long to be used directly.
  ASSERT_GT(deep.size() + std::strlen("/run/Echo.pipe"), sizeof(sockaddr_un::sun_path));
  Use(deep);
  EXPECT_TRUE(RoundTrip());
}

TEST_F(PipePosixTest, SecondServerWhileTheFirstWaitsIsBusy) {
  Use(temp_.path());
  PipeHandle first = nullptr;
  PipeHandle second = nullptr;
  // The bare name is accepted without the pipe prefix. No client connects yet, and that is what
  // keeps the name occupied: once a server has its peer, another one of the same name may be
  // created.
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
  // No server has run in this directory yet, and bind does not create missing directories.
  temp_.MakeDir("run");
  // A bound socket whose process is gone: the file stays, nobody listens.
  int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = temp_.Path("run/Echo.pipe");
  // Strictly less, because the terminating null that strcpy adds has to fit as well.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing a bound socket does not delete its file. The client below therefore finds a file with
  // no listener and must report it like a missing pipe.
  close(stale);
  PipeHandle client = nullptr;
  EXPECT_EQ(platform::PipeConnect("Echo", PipeAccess::kWrite, &client),
            platform::kErrorFileNotFound);
  // RoundTrip uses the name "Echo" and so the same path. A bind to an existing file fails, so the
  // leftover has to be removed before the new server can take its place.
  EXPECT_TRUE(RoundTrip());
}

TEST_F(PipePosixTest, NamesThatAreNoPlainFileName) {
  Use(temp_.path());
  // The client applies the same name rules as the server, so a bad name gives kErrorInvalidName
  // and not the code for a missing pipe.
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
