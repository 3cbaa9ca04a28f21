#include "app/progress_line.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/progress.h"

std::string progress_line(const char* task, std::uint64_t done, std::uint64_t total) {
  const std::uint64_t percent = total == 0 || done >= total ? 100 : done * 100 / total;
  char line[128];
  std::snprintf(line, sizeof line, "\r%s: %3u%%%s", task, static_cast<unsigned>(percent),
                percent == 100 ? "\n" : "");
  return line;
}

namespace {

void draw(const char* task, std::uint64_t done, std::uint64_t total) {
  std::fputs(progress_line(task, done, total).c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

void show_progress_on_terminal() {
  if (platform::StandardErrorIsTerminal()) platform::SetProgressSink(draw);
}
