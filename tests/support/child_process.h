// Starting and ending other processes from a test, for example the test executable itself with
// an argument that makes it play a part (hold a lock, serve a pipe).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dravo_test {

// The full path of the running executable.
std::string SelfExecutablePath();

class ChildProcess {
 public:
  ChildProcess() = default;
  // Kills a child that still runs and waits for it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `program` with `arguments` (not including the program itself); false on failure.
  bool Start(const std::string& program, const std::vector<std::string>& arguments);
  // Waits for the child to end: its exit status, or -1 when it was killed or never started.
  int Wait();
  // Ends the child at once, as a crash would.
  void Kill();

 private:
  std::intptr_t process_ = -1;  // the pid (POSIX) or the process handle (Windows)
  bool killed_ = false;
};

}  // namespace dravo_test
