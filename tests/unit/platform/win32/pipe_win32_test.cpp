// Named pipes against a squatter: a name someone else created first is refused to our servers and
// listeners, and a client writes only to a server process it trusts.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/pipe.h"
#include "platform/pipe_listener.h"
#include "platform/thread.h"
#include "platform/win32/server_trust.h"

namespace platform_test {
namespace {

TEST(PipeWin32Test, NameCreatedFirstBySomeoneElseIsRefused) {
  const std::string name = "\\\\.\\pipe\\Squat" + std::to_string(platform::CurrentProcessId());
  HANDLE squatter = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                     PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 0, 1024, 0, nullptr);
  ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
  platform::PipeHandle server = nullptr;
  platform::PipeListenerHandle listener = nullptr;
  EXPECT_EQ(platform::PipeCreateServer(name.c_str(), platform::PipeDirection::kInbound, 1024,
                                       nullptr, &server),
            platform::kErrorPipeBusy);
  EXPECT_EQ(platform::PipeListen(name.c_str(), platform::PipeDirection::kInbound, 1024, nullptr,
                                 &listener),
            platform::kErrorPipeBusy);
  EXPECT_EQ(server, nullptr);
  EXPECT_EQ(listener, nullptr);
  CloseHandle(squatter);
  ASSERT_EQ(platform::PipeListen(name.c_str(), platform::PipeDirection::kInbound, 1024, nullptr,
                                 &listener),
            0u);
  EXPECT_EQ(platform::PipeListenerClose(&listener), 0u);
}

TEST(PipeWin32Test, TrustedServerProcesses) {
  EXPECT_TRUE(platform::ProcessTrusted(GetCurrentProcessId()));
  // A process whose token cannot be read is not trusted: there is none of that id.
  EXPECT_FALSE(platform::ProcessTrusted(0xFFFFFFF0));
}

}  // namespace
}  // namespace platform_test
