// Listeners: peer after peer and several at once, the peer's process id seen from both ends, one
// owner per name, waits that time out or are ended, a peer that left before it was taken.
#include "platform/pipe_listener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/thread.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/platform/ipc_child.h"

namespace platform_test {
namespace {

using platform::PipeAccess;
using platform::PipeDirection;
using platform::PipeHandle;
using platform::PipeListenerHandle;
using platform::SysError;

// The span views the string's own storage, so `text` must outlive it. A temporary lives to the end
// of the full expression, which covers the PipeWrite call it is passed to.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// TearDown closes the listener unless the handle is null. Tests that close it early rely on
// PipeListenerClose nulling the handle it is given by address.
class PipeListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The home has to be set before PipeListen, because on POSIX the socket file for a name is
    // placed in run/ under it.
    dravo_test::SetInstallHomeForTest(home_.path());
    home_.MakeDir("run");
    // The process id keeps test processes that run side by side from claiming the same name.
    name_ = "\\\\.\\pipe\\Listen" + std::to_string(platform::CurrentProcessId());
    ASSERT_EQ(
        platform::PipeListen(name_.c_str(), PipeDirection::kInbound, 1024, nullptr, &listener_),
        0u);
  }
  void TearDown() override {
    if (listener_ != nullptr) {
      EXPECT_EQ(platform::PipeListenerClose(&listener_), 0u);
    }
  }

  // The client comes back still open and the caller closes it; null means the connection failed.
  // It connects and writes before anybody has called PipeAccept, so the message has to wait in the
  // pipe until the peer is taken.
  PipeHandle Send(const std::string& text) {
    PipeHandle client = nullptr;
    std::uint32_t written = 0;
    EXPECT_EQ(platform::PipeConnect(name_.c_str(), PipeAccess::kWrite, &client), 0u);
    if (client != nullptr) {
      EXPECT_EQ(platform::PipeWrite(client, Bytes(text), &written), 0u);
    }
    return client;
  }
  // The next peer's first message, or "error N".
  std::string AcceptAndRead(std::uint32_t timeoutMs = 10000) {
    PipeHandle peer = nullptr;
    // The accept and the read each get the full `timeoutMs`, so one call can take up to twice that
    // long.
    SysError error = platform::PipeAccept(listener_, timeoutMs, &peer);
    if (error != 0) return "error " + std::to_string(error);
    std::uint8_t buffer[64];
    std::uint32_t count = 0;
    error = platform::PipeRead(peer, buffer, timeoutMs, &count);
    // The peer is closed whether or not the read succeeded, so callers have only their own client
    // end to clean up.
    platform::PipeClose(&peer);
    return error == 0 ? std::string(buffer, buffer + count) : "error " + std::to_string(error);
  }

  dravo_test::TempDir home_;
  std::string name_;
  PipeListenerHandle listener_ = nullptr;
};

TEST_F(PipeListenerTest, PeersOneAfterAnotherAndSeveralAtOnce) {
  // A listener that served just its first peer would fail in round 1. Each client stays open until
  // its message has been read.
  for (int round = 0; round < 10; ++round) {
    PipeHandle client = Send("one " + std::to_string(round));
    EXPECT_EQ(AcceptAndRead(), "one " + std::to_string(round));
    platform::PipeClose(&client);
  }
  std::vector<PipeHandle> clients;
  // All three are connected before the first accept, so the listener must hold several waiting
  // peers.
  for (const char* text : {"a", "b", "c"}) clients.push_back(Send(text));
  std::vector<std::string> got;
  for (std::size_t i = 0; i < clients.size(); ++i) got.push_back(AcceptAndRead());
  // Sorted because the order in which waiting peers are handed out is not part of what is checked.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c"}));
  for (PipeHandle& client : clients) platform::PipeClose(&client);
}

TEST_F(PipeListenerTest, PeerProcessIdsAcrossProcesses) {
  dravo_test::ChildProcess child;
  ASSERT_TRUE(StartChild(child, {"send-ids", name_}));
  PipeHandle peer = nullptr;
  // The longer wait leaves room for the child process to start.
  ASSERT_EQ(platform::PipeAccept(listener_, 30000, &peer), 0u);
  std::uint32_t peerId = 0;
  EXPECT_EQ(platform::PipePeerProcessId(peer, &peerId), 0u);
  std::uint8_t buffer[64];
  std::uint32_t count = 0;
  ASSERT_EQ(platform::PipeRead(peer, buffer, 30000, &count), 0u);
  // The child sends two decimal numbers as text: its own process id, then the id it sees for the
  // server.
  std::istringstream ids(std::string(buffer, buffer + count));
  std::uint32_t childSaysOwn = 0;
  std::uint32_t childSaysServer = 0;
  ids >> childSaysOwn >> childSaysServer;
  EXPECT_EQ(peerId, childSaysOwn);
  // Guards against an answer that merely reports the caller's own id.
  EXPECT_NE(peerId, platform::CurrentProcessId());
  EXPECT_EQ(childSaysServer, platform::CurrentProcessId());
  platform::PipeClose(&peer);
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(PipeListenerTest, OneOwnerPerName) {
  PipeListenerHandle second = nullptr;
  PipeHandle server = nullptr;
  // A name in use is refused both to a second listener and to a single server, with the same
  // error.
  EXPECT_EQ(platform::PipeListen(name_.c_str(), PipeDirection::kInbound, 1024, nullptr, &second),
            platform::kErrorPipeBusy);
  EXPECT_EQ(
      platform::PipeCreateServer(name_.c_str(), PipeDirection::kInbound, 1024, nullptr, &server),
      platform::kErrorPipeBusy);
  EXPECT_EQ(second, nullptr);
  // The refused attempts left the owner serving.
  PipeHandle client = Send("still here");
  EXPECT_EQ(AcceptAndRead(), "still here");
  platform::PipeClose(&client);
  // Closing the listener takes the name away at once: a connection finds nothing, and a new
  // listener may claim the name.
  ASSERT_EQ(platform::PipeListenerClose(&listener_), 0u);
  EXPECT_EQ(platform::PipeConnect(name_.c_str(), PipeAccess::kWrite, &client),
            platform::kErrorFileNotFound);
  ASSERT_EQ(platform::PipeListen(name_.c_str(), PipeDirection::kInbound, 1024, nullptr, &second),
            0u);
  EXPECT_EQ(platform::PipeListenerClose(&second), 0u);
}

TEST_F(PipeListenerTest, WaitsThatTimeOutOrAreEnded) {
  // A time-out of 0 only looks for a waiting peer. With none there the error comes from
  // PipeAccept, and the read is not reached.
  EXPECT_EQ(AcceptAndRead(0), "error 1460");
  EXPECT_EQ(AcceptAndRead(100), "error 1460");
  platform::ManualEventHandle stop = nullptr;
  ASSERT_EQ(platform::ManualEventCreate(&stop), 0u);
  SysError result = 0;
  // `result` needs no lock, since it is read only after join().
  std::thread waiter([&] {
    PipeHandle peer = nullptr;
    result = platform::PipeAccept(listener_, platform::kPipeWaitForever, &peer, stop);
  });
  // The event may be set before the waiter reaches PipeAccept. It stays set, so the wait ends in
  // either order.
  EXPECT_EQ(platform::ManualEventSet(stop), 0u);
  waiter.join();
  EXPECT_EQ(result, platform::kErrorOperationAborted);
  EXPECT_EQ(platform::ManualEventClose(&stop), 0u);
  // An ended wait must leave the listener able to take the next peer.
  PipeHandle client = Send("after");
  EXPECT_EQ(AcceptAndRead(), "after");
  platform::PipeClose(&client);
}

TEST_F(PipeListenerTest, PeerGoneBeforeItWasTakenAndPipesOutliveTheListener) {
  PipeHandle client = Send("short visit");
  platform::PipeClose(&client);
  // What it wrote may or may not have been kept; either way the pipe ends and the next peer comes.
  const std::string first = AcceptAndRead();
  // Error 109 is a broken pipe. AcceptAndRead reports it alike from the accept or the read, so
  // either call may be the one that notices.
  EXPECT_TRUE(first == "short visit" || first == "error 109") << first;
  client = Send("stays");
  PipeHandle peer = nullptr;
  ASSERT_EQ(platform::PipeAccept(listener_, 10000, &peer), 0u);
  // An accepted pipe no longer depends on its listener: the message sent before the close is still
  // read from it.
  ASSERT_EQ(platform::PipeListenerClose(&listener_), 0u);
  std::uint8_t buffer[16];
  std::uint32_t count = 0;
  ASSERT_EQ(platform::PipeRead(peer, buffer, 10000, &count), 0u);
  EXPECT_EQ(std::string(buffer, buffer + count), "stays");
  platform::PipeClose(&client);
  // With the data drained and the writer closed, the read reports the end of the pipe and does not
  // run into its time-out.
  EXPECT_EQ(platform::PipeRead(peer, buffer, 10000, &count), platform::kErrorBrokenPipe);
  platform::PipeClose(&peer);
}

TEST_F(PipeListenerTest, BadArguments) {
  PipeListenerHandle none = nullptr;
  PipeHandle pipe = nullptr;
  // Only failure is required here, not a particular code.
  EXPECT_NE(platform::PipeListen(nullptr, PipeDirection::kInbound, 0, nullptr, &none), 0u);
  EXPECT_EQ(platform::PipeListen("x", static_cast<PipeDirection>(7), 0, nullptr, &none),
            platform::kErrorInvalidParameter);
  EXPECT_EQ(none, nullptr);
  // A missing listener and a missing place for the result are told apart: the first is an invalid
  // handle, the second an invalid parameter.
  EXPECT_EQ(platform::PipeAccept(nullptr, 0, &pipe), platform::kErrorInvalidHandle);
  EXPECT_EQ(platform::PipeAccept(listener_, 0, nullptr), platform::kErrorInvalidParameter);
  EXPECT_EQ(platform::PipeListenerClose(nullptr), platform::kErrorInvalidHandle);
  // A pointer to a null handle is refused just like a null pointer, so closing twice gives an
  // error.
  EXPECT_EQ(platform::PipeListenerClose(&none), platform::kErrorInvalidHandle);
}

}  // namespace
}  // namespace platform_test
