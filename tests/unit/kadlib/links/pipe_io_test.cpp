// Pipe writes and reads shared by the event and simulator links.
#include <gtest/gtest.h>

#include <vector>

#include "kadlib/links/pipe_io.h"
#include "tests/support/kadlib/library_fixture.h"

namespace kadlib_test {
namespace {

class PipeIoTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    ASSERT_EQ(platform::PipeCreateServer("KadTestPipe", platform::PipeDirection::kInbound, 1024,
                                         nullptr, &server_),
              platform::kErrorNone);
    ASSERT_EQ(platform::PipeConnect("KadTestPipe", platform::PipeAccess::kWrite, &client_),
              platform::kErrorNone);
  }
  void TearDown() override {
    if (client_ != nullptr) platform::PipeClose(&client_);
    if (server_ != nullptr) platform::PipeClose(&server_);
    LibraryFixture::TearDown();
  }

  platform::PipeHandle server_ = nullptr;
  platform::PipeHandle client_ = nullptr;
};

TEST_F(PipeIoTest, WholeAnswerIsRead) {
  const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5};
  std::uint32_t written = 0;
  ASSERT_EQ(kad::KadWriteToPipe(client_, data, &written), kad::kStatusSuccess);
  EXPECT_EQ(written, 5u);
  EXPECT_TRUE(Logged("Request sent to Simulator successfully.(SizeWritten 5 bytes)"));

  std::vector<std::uint8_t> buffer(5);
  std::uint32_t read = 0;
  ASSERT_EQ(kad::KadReadFromPipe(server_, buffer, &read), kad::kStatusSuccess);
  EXPECT_EQ(read, 5u);
  EXPECT_EQ(buffer, data);
  EXPECT_TRUE(Logged("Data read from Pipe 5 bytes"));
}

TEST_F(PipeIoTest, ShortAnswerIsLoggedAndStillSucceeds) {
  std::vector<std::uint8_t> answer(20);
  answer[16] = 101;
  std::uint32_t written = 0;
  ASSERT_EQ(kad::KadWriteToPipe(client_, answer, &written), kad::kStatusSuccess);
  std::vector<std::uint8_t> buffer(49);
  std::uint32_t read = 0;
  EXPECT_EQ(kad::KadReadFromPipe(server_, buffer, &read), kad::kStatusSuccess);
  EXPECT_EQ(read, 20u);
  EXPECT_TRUE(Logged("ERROR : Not read all the data (SizeRead 20 bytes)"));
  EXPECT_TRUE(Logged("INFO : Size read should be 49 bytes on success or 20 bytes on failure"));
  EXPECT_TRUE(Logged("ERROR : 101 Sim Error Code"));
}

TEST_F(PipeIoTest, MissingReadCountIsRefused) {
  std::vector<std::uint8_t> buffer(4);
  EXPECT_EQ(kad::KadReadFromPipe(server_, buffer, nullptr), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR : SizeRead Variable is NULL"));
}

TEST_F(PipeIoTest, ClosedPeerFailsBothWays) {
  platform::PipeClose(&client_);
  std::vector<std::uint8_t> buffer(4);
  std::uint32_t read = 0;
  EXPECT_EQ(kad::KadReadFromPipe(server_, buffer, &read), kad::kStatusRequestFailed);

  // Writing on a handle of the wrong direction fails on every attempt.
  const std::vector<std::uint8_t> data = {1};
  std::uint32_t written = 0;
  EXPECT_EQ(kad::KadWriteToPipe(server_, data, &written), kad::kStatusRequestFailed);
  EXPECT_TRUE(Logged("Count is 7"));
}

}  // namespace
}  // namespace kadlib_test
