#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "tests/support/child_process.h"

extern char** environ;

namespace dravo_test {

std::string SelfExecutablePath() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  return length > 0 && length < static_cast<ssize_t>(sizeof path)
             ? std::string(path, static_cast<std::size_t>(length))
             : std::string();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
  if (process_ >= 0) return false;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return false;
  }
  process_ = pid;
  killed_ = false;
  return true;
}

int ChildProcess::Wait() {
  if (process_ < 0) return -1;
  int status = 0;
  pid_t result;
  do {
    result = waitpid(static_cast<pid_t>(process_), &status, 0);
  } while (result < 0 && errno == EINTR);
  // Once reaped, the pid may be reused by the system, so it is forgotten.
  process_ = -1;
  if (result < 0 || killed_ || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void ChildProcess::Kill() {
  if (process_ < 0) return;
  kill(static_cast<pid_t>(process_), SIGKILL);
  killed_ = true;
}

}  // namespace dravo_test
