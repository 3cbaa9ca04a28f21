/*
 * Plays the peer process that inter-process tests need, by starting the test executable again with
 * "--child" in front of a role. RunChild picks the role by name and argument count. A role returns
 * 0 when it completes and otherwise a small number for the step that failed, so the exit code
 * tells the parent how far it got. The lock roles also report progress by creating a marker file,
 * which WaitForFile can wait for.
 */
#include "tests/unit/platform/ipc_child.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/named_lock.h"
#include "platform/pipe.h"
#include "platform/thread.h"

namespace platform_test {
namespace {

// Lies above the codes 2 to 6 that the roles return, so a wrong command line is not taken for a
// failed step.
constexpr int kBadUsage = 100;

// Opening the stream creates the file; it stays empty, because its existence is the whole signal.
void CreateMarker(const char* path) { std::ofstream(path).close(); }

int LockChild(const char* name, const char* marker, bool hold) {
  platform::NamedLockHandle lock = nullptr;
  if (platform::NamedLockCreate(name, nullptr, &lock) != platform::kErrorNone) return 2;
  if (platform::NamedLockWait(lock) != platform::kErrorNone) return 3;
  // Created only once the wait has succeeded, so whoever sees the marker knows that this process
  // got the lock.
  CreateMarker(marker);
  if (hold) {
    // Leaves the parent two minutes to kill this process while it owns the lock, yet ends a
    // forgotten child at last.
    platform::SleepMs(120000);
    return 4;  // never killed
  }
  if (platform::NamedLockRelease(lock) != platform::kErrorNone) return 5;
  return platform::NamedLockClose(&lock) == platform::kErrorNone ? 0 : 6;
}

// Plays the simulator's side of a pair of pipes: connects to both, says hello on the one it
// writes, then sends back every request until the other side closes.
int EchoChild(const char* requestPipe, const char* answerPipe) {
  platform::PipeHandle requests = nullptr;
  platform::PipeHandle answers = nullptr;
  if (platform::PipeConnect(requestPipe, platform::PipeAccess::kRead, &requests) != 0) return 2;
  if (platform::PipeConnect(answerPipe, platform::PipeAccess::kWrite, &answers) != 0) return 3;
  std::uint8_t buffer[2048] = {'h', 'e', 'l', 'l', 'o'};
  // The first pass of the loop sends these five bytes as the greeting; later passes send whatever
  // the last read stored in buffer and count.
  std::uint32_t count = 5;
  std::uint32_t written = 0;
  for (;;) {
    if (platform::PipeWrite(answers, std::span(buffer, count), &written) != 0) return 4;
    platform::SysError read = platform::PipeRead(requests, buffer, 30000, &count);
    // A broken pipe is the normal end, when the other side has closed; other read errors end the
    // role with 5.
    if (read == platform::kErrorBrokenPipe) break;
    if (read != platform::kErrorNone) return 5;
  }
  platform::PipeClose(&requests);
  platform::PipeClose(&answers);
  return 0;
}

// Connects to the listener NAME and tells it "<own pid> <server's pid>", as this side sees them.
int SendIdsChild(const char* name) {
  platform::PipeHandle pipe = nullptr;
  if (platform::PipeConnect(name, platform::PipeAccess::kWrite, &pipe) != 0) return 2;
  std::uint32_t server = 0;
  if (platform::PipePeerProcessId(pipe, &server) != 0) return 3;
  const std::string ids =
      std::to_string(platform::CurrentProcessId()) + " " + std::to_string(server);
  std::uint32_t written = 0;
  platform::SysError error = platform::PipeWrite(
      pipe, {reinterpret_cast<const std::uint8_t*>(ids.data()), ids.size()}, &written);
  // The pipe is closed whether or not the write worked; the saved error decides the exit code.
  platform::PipeClose(&pipe);
  return error == 0 ? 0 : 4;
}

}  // namespace

int RunChild(int argc, char** argv) {
  if (argc < 1) return kBadUsage;
  // The caller has already removed the program name and "--child", so the role comes first.
  std::string role = argv[0];
  if (role == "take-lock" && argc == 3) return LockChild(argv[1], argv[2], false);
  if (role == "hold-lock" && argc == 3) return LockChild(argv[1], argv[2], true);
  if (role == "echo-pipe" && argc == 3) return EchoChild(argv[1], argv[2]);
  if (role == "send-ids" && argc == 2) return SendIdsChild(argv[1]);
  return kBadUsage;
}

bool StartChild(dravo_test::ChildProcess& child, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"--child"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return child.Start(dravo_test::SelfExecutablePath(), all);
}

bool WaitForFile(const std::string& path) {
  // 3000 tries with 10 ms between them make the 30 seconds. Only existence is tested, so a file
  // that its writer is still filling also counts.
  for (int i = 0; i < 3000; ++i) {
    if (std::filesystem::exists(path)) return true;
    platform::SleepMs(10);
  }
  return false;
}

}  // namespace platform_test
