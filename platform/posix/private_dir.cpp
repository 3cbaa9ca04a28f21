#include "platform/private_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/internal/posix_error.h"

namespace platform {
namespace {

SysError Refuse(const char* what, std::string* problem) {
  if (problem != nullptr) *problem = what;
  return kErrorAccessDenied;
}

}  // namespace

SysError CheckPrivateDir(const std::string& dir, std::string* problem) {
  struct stat info {};
  if (lstat(dir.c_str(), &info) != 0) {
    const int error = errno;
    if (problem != nullptr) *problem = std::strerror(error);
    return FromErrno(error);
  }
  if (S_ISLNK(info.st_mode)) return Refuse("is a symbolic link", problem);
  if (!S_ISDIR(info.st_mode)) {
    if (problem != nullptr) *problem = "is not a directory";
    return kErrorPathNotFound;
  }
  if (info.st_uid != geteuid() && info.st_uid != 0)
    return Refuse("belongs to another user", problem);
  if ((info.st_mode & S_IWOTH) != 0) return Refuse("may be written by others", problem);
  return kErrorNone;
}

}  // namespace platform
