#include <windows.h>

#include "tests/support/child_process.h"

namespace dravo_test {
namespace {

// One argument quoted so that the child's runtime splits it back unchanged.
void AppendQuoted(std::string& commandLine, const std::string& argument) {
  commandLine.push_back('"');
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      // Held back, since how many to write depends on the character that follows.
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote is escaped.
    commandLine.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    commandLine.push_back(c);
  }
  commandLine.append(backslashes * 2, '\\');
  commandLine.push_back('"');
}

HANDLE AsHandle(std::intptr_t process) { return reinterpret_cast<HANDLE>(process); }

}  // namespace

std::string SelfExecutablePath() {
  char path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A path that does not fit returns the full buffer size, which gives an empty string.
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
  if (process_ >= 0) return false;
  std::string commandLine;
  AppendQuoted(commandLine, program);
  for (const std::string& argument : arguments) {
    commandLine.push_back(' ');
    AppendQuoted(commandLine, argument);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    return false;
  }
  CloseHandle(info.hThread);
  process_ = reinterpret_cast<std::intptr_t>(info.hProcess);
  killed_ = false;
  return true;
}

int ChildProcess::Wait() {
  if (process_ < 0) return -1;
  HANDLE process = AsHandle(process_);
  process_ = -1;
  DWORD code = 0;
  bool ended =
      WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return ended && !killed_ ? static_cast<int>(code) : -1;
}

void ChildProcess::Kill() {
  if (process_ < 0) return;
  TerminateProcess(AsHandle(process_), 1);
  killed_ = true;
}

}  // namespace dravo_test
