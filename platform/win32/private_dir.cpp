/*
 * Accepts a path that exists and carries the directory attribute; otherwise returns an error and,
 * if `problem` is given, a phrase to follow the directory's name in a message.
 */
#include "platform/private_dir.h"

#include <windows.h>

namespace platform {

SysError CheckPrivateDir(const std::string& dir, std::string* problem) {
  const DWORD attributes = GetFileAttributesA(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (problem != nullptr) *problem = "cannot be found";
    return static_cast<SysError>(GetLastError());
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    if (problem != nullptr) *problem = "is not a directory";
    return kErrorPathNotFound;
  }
  return kErrorNone;
}

}  // namespace platform
