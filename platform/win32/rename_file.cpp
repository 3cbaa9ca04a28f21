#include "platform/internal/rename_file.h"

#include <windows.h>

namespace platform {

// MoveFile never replaces an existing file.
SysError RenameNoReplace(const char* from, const char* to) {
  return MoveFileA(from, to) ? kErrorNone : GetLastError();
}

}  // namespace platform
