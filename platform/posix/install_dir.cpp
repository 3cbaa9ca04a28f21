// The installation directory: $VELMORA_HOME, else the parent of the directory holding the running
// executable (so <prefix>/bin/dravo belongs to <prefix>).
#include "platform/install_dir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/internal/text_buffer.h"

namespace platform {
const char kPathSeparator[] = "/";
}  // namespace platform

namespace {

// Returns a view into `path`, so it lives no longer than that text. "/bin" gives "/", "/" gives
// itself, and a path without a slash gives an empty view.
std::string_view ParentOf(std::string_view path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return {};
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

int SetInstallDirForProcess(const char* dir) {
  if (dir == nullptr || dir[0] == '\0' || std::string_view(dir).size() >= 512) return 1;
  return setenv("VELMORA_HOME", dir, 1) == 0 ? 0 : 1;
}

int GetInstallDir(char* buffer, std::size_t size) {
  const char* home = std::getenv("VELMORA_HOME");
  if (home != nullptr && home[0] != '\0') {
    return platform::CopyIfFits(platform::WithoutTrailingSeparators(home), buffer, size) ? 0 : 1;
  }
  char executable[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", executable, sizeof executable);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof executable) return 1;
  std::string_view install =
      ParentOf(ParentOf(std::string_view(executable, static_cast<std::size_t>(length))));
  if (install.empty()) return 1;
  return platform::CopyIfFits(install, buffer, size) ? 0 : 1;
}
