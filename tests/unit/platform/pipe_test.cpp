// Local pipes: a round trip with a peer process, time-outs, refused connections, a peer that
// goes away, a read ended by its event.
#include "platform/pipe.h"

#include <gtest/gtest.h>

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
using platform::SysError;

// A Windows security descriptor: guests and anonymous users are denied everything, authenticated
// users may read, write and execute, administrators may do anything. The denials stand first
// because Windows checks the entries in order.
constexpr const char* kSddl =
    "D:(D;OICI;GA;;;BG)(D;OICI;GA;;;AN)(A;OICI;GRGWGX;;;AU)(A;OICI;GA;;;BA)";

// Copies nothing: the span is valid only as long as `text` is, which for a temporary argument
// means until the call it is part of returns.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// No pipe exists after SetUp; each test creates its own. Whatever it leaves in server_ or client_
// is closed by TearDown, while other handles are the test's to close.
class PipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dravo_test::SetInstallHomeForTest(home_.path());
    home_.MakeDir("run");
    suffix_ = std::to_string(platform::CurrentProcessId());
  }
  void TearDown() override {
    // Walks over the members' addresses, since PipeClose takes the handle by pointer. A pipe that
    // a test has closed is null by now and is skipped.
    for (PipeHandle* pipe : {&server_, &client_}) {
      if (*pipe != nullptr) {
        EXPECT_EQ(platform::PipeClose(pipe), platform::kErrorNone);
      }
    }
  }
  // For process 4242, Name("Pair") gives \\.\Pipe\Pair4242, so parallel test processes do not
  // meet.
  std::string Name(const char* base) const { return "\\\\.\\Pipe\\" + std::string(base) + suffix_; }

  // A server of `direction` and a client connected to it.
  void Connect(PipeDirection direction) {
    const std::string name = Name("Pair");
    // The server has to come first: connecting to a name without one fails with
    // kErrorFileNotFound.
    ASSERT_EQ(platform::PipeCreateServer(name.c_str(), direction, 1024, kSddl, &server_), 0u);
    // The direction is seen from the server. Inbound data flows from client to server, so the
    // client opens for writing; for an outbound pipe it opens for reading.
    PipeAccess access =
        direction == PipeDirection::kInbound ? PipeAccess::kWrite : PipeAccess::kRead;
    ASSERT_EQ(platform::PipeConnect(name.c_str(), access, &client_), 0u);
  }

  // Returns what one PipeRead delivers, at most `size` bytes, or the error as text, so that a
  // single comparison covers both outcomes. The default size holds the longest message these tests
  // send.
  std::string Read(PipeHandle pipe, std::size_t size = 1032, std::uint32_t timeoutMs = 10000) {
    std::vector<std::uint8_t> buffer(size);
    std::uint32_t count = 0;
    SysError error = platform::PipeRead(pipe, buffer, timeoutMs, &count);
    return error == 0 ? std::string(buffer.begin(), buffer.begin() + count)
                      : "error " + std::to_string(error);
  }

  dravo_test::TempDir home_;
  std::string suffix_;
  PipeHandle server_ = nullptr;
  PipeHandle client_ = nullptr;
};

TEST_F(PipeTest, RoundTripWithAPeerProcess) {
  const std::string requests = Name("R2S");
  const std::string answers = Name("S2R");
  PipeHandle requestPipe = nullptr;
  // Each pipe carries data one way, so a dialogue takes two. This process serves both: it writes
  // requests to the outbound one and reads answers from the inbound one.
  ASSERT_EQ(platform::PipeCreateServer(requests.c_str(), PipeDirection::kOutbound, 1024, kSddl,
                                       &requestPipe),
            0u);
  ASSERT_EQ(
      platform::PipeCreateServer(answers.c_str(), PipeDirection::kInbound, 1024, kSddl, &server_),
      0u);
  std::uint32_t written = 0;
  // Without a peer a write is refused, not stored for whoever connects later.
  EXPECT_EQ(platform::PipeWrite(requestPipe, Bytes("early"), &written),
            platform::kErrorPipeListening);

  dravo_test::ChildProcess child;
  // Both names exist before the child starts, so its connections cannot come too early.
  ASSERT_TRUE(StartChild(child, {"echo-pipe", requests, answers}));
  EXPECT_EQ(Read(server_), "hello");  // waits for the peer's connection and its first write
  // The second request, 1032 bytes, is larger than the 1024 given when the pipes were created, yet
  // it must be written in full and come back in one read.
  for (const std::string& request : {std::string(20, 'e'), std::string(1032, 'k')}) {
    ASSERT_EQ(platform::PipeWrite(requestPipe, Bytes(request), &written), 0u);
    EXPECT_EQ(written, request.size());
    EXPECT_EQ(Read(server_, 1032), request);
  }
  // Closed before the wait, so that the child sees its requests end and can exit. Once it has
  // exited, its end of the answer pipe is closed too, which the last read depends on.
  EXPECT_EQ(platform::PipeClose(&requestPipe), 0u);
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(Read(server_), "error 109");  // the peer has gone
}

TEST_F(PipeTest, ReadTimesOut) {
  const std::string name = Name("Quiet");
  ASSERT_EQ(
      platform::PipeCreateServer(name.c_str(), PipeDirection::kInbound, 1024, nullptr, &server_),
      0u);
  // The time-out covers waiting for a peer as well as waiting for data. It leaves the server
  // usable, as the connection below shows.
  EXPECT_EQ(Read(server_, 16, 100), "error 1460");  // no peer
  ASSERT_EQ(platform::PipeConnect(name.c_str(), PipeAccess::kWrite, &client_), 0u);
  EXPECT_EQ(Read(server_, 16, 100), "error 1460");  // a peer with nothing to say
  EXPECT_EQ(Read(server_, 16, 0), "error 1460");
}

TEST_F(PipeTest, RefusedConnections) {
  const std::string name = Name("Nobody");
  EXPECT_EQ(platform::PipeConnect(name.c_str(), PipeAccess::kWrite, &client_),
            platform::kErrorFileNotFound);
  // A failed connection leaves the handle null, so TearDown has nothing to close.
  EXPECT_EQ(client_, nullptr);
  ASSERT_EQ(
      platform::PipeCreateServer(name.c_str(), PipeDirection::kInbound, 1024, nullptr, &server_),
      0u);
  // A closed server must leave no trace of its name: the client gets the same error as if there
  // had never been one.
  ASSERT_EQ(platform::PipeClose(&server_), 0u);
  EXPECT_EQ(platform::PipeConnect(name.c_str(), PipeAccess::kWrite, &client_),
            platform::kErrorFileNotFound);
}

TEST_F(PipeTest, MessagesArriveInOrderAndWithinTheBuffer) {
  Connect(PipeDirection::kOutbound);
  std::uint32_t written = 0;
  ASSERT_EQ(platform::PipeWrite(server_, Bytes("first"), &written), 0u);
  EXPECT_EQ(Read(client_), "first");
  ASSERT_EQ(platform::PipeWrite(server_, Bytes("0123456789"), &written), 0u);
  // The pipe is a stream of bytes. A short buffer takes "0123" without an error, and the remaining
  // "456789" waits for the next read.
  EXPECT_EQ(Read(client_, 4), "0123");
  EXPECT_EQ(Read(client_, 16), "456789");
}

TEST_F(PipeTest, PeerThatClosed) {
  Connect(PipeDirection::kInbound);
  std::uint32_t written = 0;
  ASSERT_EQ(platform::PipeWrite(client_, Bytes("last words"), &written), 0u);
  ASSERT_EQ(platform::PipeClose(&client_), 0u);
  // What was written before the close is still delivered; only the read after it reports the
  // broken pipe.
  EXPECT_EQ(Read(server_), "last words");
  EXPECT_EQ(Read(server_), "error 109");
}

TEST_F(PipeTest, WriteToAPeerThatClosed) {
  Connect(PipeDirection::kOutbound);
  ASSERT_EQ(platform::PipeClose(&client_), 0u);
  std::uint32_t written = 0;
  // A writer whose peer has gone gets kErrorNoData, where a reader gets kErrorBrokenPipe. On
  // POSIX, writing to a closed socket raises SIGPIPE by default, so the call has to turn that into
  // an error.
  EXPECT_EQ(platform::PipeWrite(server_, Bytes("lost"), &written), platform::kErrorNoData);
}

TEST_F(PipeTest, EventEndsAWaitingRead) {
  Connect(PipeDirection::kInbound);
  platform::ManualEventHandle stop = nullptr;
  ASSERT_EQ(platform::ManualEventCreate(&stop), 0u);
  SysError result = 0;
  std::thread reader([&] {
    std::uint8_t buffer[16];
    std::uint32_t count = 0;
    // Only the event can end this read: there is no time limit, and client_ stays open without
    // writing.
    result = platform::PipeRead(server_, buffer, platform::kPipeWaitForever, &count, stop);
  });
  // Works whether or not the reader is already waiting, because the event stays set. join() then
  // makes `result` readable here.
  EXPECT_EQ(platform::ManualEventSet(stop), 0u);
  reader.join();
  EXPECT_EQ(result, platform::kErrorOperationAborted);
  // The pipe still works afterwards, and a set event stays set.
  std::uint32_t written = 0;
  ASSERT_EQ(platform::PipeWrite(client_, Bytes("after"), &written), 0u);
  EXPECT_EQ(Read(server_), "after");
  std::uint8_t buffer[16];
  std::uint32_t count = 0;
  // With the event already set and no data in the pipe, the read ends as aborted and not as timed
  // out.
  EXPECT_EQ(platform::PipeRead(server_, buffer, 1000, &count, stop),
            platform::kErrorOperationAborted);
  EXPECT_EQ(platform::ManualEventClose(&stop), 0u);
  EXPECT_EQ(stop, nullptr);
}

TEST_F(PipeTest, DirectionsAndBadArguments) {
  Connect(PipeDirection::kInbound);
  std::uint8_t buffer[4];
  std::uint32_t count = 0;
  // The server of an inbound pipe can only read and its client can only write; the opposite call
  // is denied even though the pipe is connected.
  EXPECT_EQ(platform::PipeWrite(server_, Bytes("x"), &count), platform::kErrorAccessDenied);
  EXPECT_EQ(platform::PipeRead(client_, buffer, 10, &count), platform::kErrorAccessDenied);
  // A buffer without room is refused, although the handle and the direction are right.
  EXPECT_EQ(platform::PipeRead(server_, std::span<std::uint8_t>(), 10, &count),
            platform::kErrorInvalidParameter);
  EXPECT_EQ(platform::PipeRead(nullptr, buffer, 10, &count), platform::kErrorInvalidHandle);
  EXPECT_EQ(platform::PipeWrite(nullptr, Bytes("x"), &count), platform::kErrorInvalidHandle);
  EXPECT_EQ(platform::PipeClose(nullptr), platform::kErrorInvalidHandle);
  PipeHandle none = nullptr;
  // For a null name any error will do, but the handle must stay null.
  EXPECT_NE(platform::PipeCreateServer(nullptr, PipeDirection::kInbound, 0, nullptr, &none), 0u);
  EXPECT_NE(platform::PipeConnect(nullptr, PipeAccess::kRead, &none), 0u);
  EXPECT_EQ(none, nullptr);
}

TEST_F(PipeTest, ServerKeepsItsNameUntilClosed) {
  Connect(PipeDirection::kInbound);
  std::uint32_t written = 0;
  ASSERT_EQ(platform::PipeWrite(client_, Bytes("a"), &written), 0u);
  EXPECT_EQ(Read(server_), "a");  // the peer is there, and still nobody else may take the name
  PipeHandle next = nullptr;
  // The temporary from Name() lives until the call returns, so its c_str() is valid throughout.
  EXPECT_EQ(platform::PipeCreateServer(Name("Pair").c_str(), PipeDirection::kInbound, 1024, nullptr,
                                       &next),
            platform::kErrorPipeBusy);
  EXPECT_EQ(next, nullptr);
  // The name is free as soon as the server closes, even though client_ still holds its end of the
  // old pipe.
  ASSERT_EQ(platform::PipeClose(&server_), 0u);
  ASSERT_EQ(platform::PipeCreateServer(Name("Pair").c_str(), PipeDirection::kInbound, 1024, nullptr,
                                       &next),
            0u);
  EXPECT_EQ(platform::PipeClose(&next), 0u);
}

TEST_F(PipeTest, PeerProcessIdOfBothEnds) {
  Connect(PipeDirection::kInbound);
  // Both ends belong to this process, so each must name it as the other's owner.
  for (PipeHandle end : {server_, client_}) {
    std::uint32_t id = 0;
    EXPECT_EQ(platform::PipePeerProcessId(end, &id), 0u);
    EXPECT_EQ(id, platform::CurrentProcessId());
  }
  PipeHandle lonely = nullptr;
  ASSERT_EQ(platform::PipeCreateServer(Name("Lonely").c_str(), PipeDirection::kInbound, 1024,
                                       nullptr, &lonely),
            0u);
  std::uint32_t id = 0;
  // Before anybody connects there is no peer to name; the error is the same one a write gets at
  // that point.
  EXPECT_EQ(platform::PipePeerProcessId(lonely, &id), platform::kErrorPipeListening);
  EXPECT_EQ(platform::PipePeerProcessId(nullptr, &id), platform::kErrorInvalidHandle);
  // The missing result pointer is reported even though no peer is connected, so the arguments are
  // checked before the connection.
  EXPECT_EQ(platform::PipePeerProcessId(lonely, nullptr), platform::kErrorInvalidParameter);
  EXPECT_EQ(platform::PipeClose(&lonely), 0u);
}

}  // namespace
}  // namespace platform_test
