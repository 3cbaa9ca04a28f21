// The directories below the installation directory.
#include "platform/install_dir.h"

#include <string>

#include "platform/internal/text_buffer.h"

namespace {

// The installation directory, the separator, `name` and the separator: 0, or 3 when the
// installation directory is unknown or the result does not fit (the buffer is then unchanged).
int GetSubDir(const char* name, char* buffer, std::size_t size) {
  char install[512];
  if (GetInstallDir(install, sizeof install) != 0) return 3;
  std::string dir =
      std::string(install) + platform::kPathSeparator + name + platform::kPathSeparator;
  return platform::CopyIfFits(dir, buffer, size) ? 0 : 3;
}

}  // namespace

int GetConfDir(char* buffer, std::size_t size) { return GetSubDir("conf", buffer, size); }

int GetLogDir(char* buffer, std::size_t size) { return GetSubDir("log", buffer, size); }
