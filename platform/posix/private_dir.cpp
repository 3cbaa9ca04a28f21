#include "platform/private_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/internal/posix_error.h"
#include "platform/log.h"

namespace platform {
namespace {

SysError Refuse(const std::string& dir, const char* what, std::string* problem) {
  LogMessage(2, "ERROR : %s %s", dir.c_str(), what);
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
  if (S_ISLNK(info.st_mode)) return Refuse(dir, "is a symbolic link", problem);
  if (!S_ISDIR(info.st_mode)) {
    if (problem != nullptr) *problem = "is not a directory";
    return kErrorPathNotFound;
  }
  if (info.st_uid != geteuid() && info.st_uid != 0)
    return Refuse(dir, "belongs to another user", problem);
  if ((info.st_mode & S_IWOTH) != 0) return Refuse(dir, "may be written by others", problem);
  return kErrorNone;
}

}  // namespace platform
