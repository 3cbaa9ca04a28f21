// Directories whose files decide who may act (lock files, local sockets, emulated device state):
// such a directory must be the caller's own, or root's, and closed to writers outside the
// installation's group, or anyone could plant or hold its files.
#pragma once

#include <string>

#include "platform/api.h"
#include "platform/sys_error.h"

namespace platform {

// 0 when `dir` is such a directory. kErrorAccessDenied when it is a link, belongs to another
// user or may be written by others; kErrorPathNotFound when it is no directory; otherwise the
// system error. `*problem` (when given) says what is wrong. Windows: the directory must exist; its
// access rules are its own.
PLATFORM_API SysError CheckPrivateDir(const std::string& dir, std::string* problem = nullptr);

}  // namespace platform
