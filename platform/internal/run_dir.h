// <install>/run/, the directory of the POSIX stand-ins for named system objects (lock files,
// local sockets), accessible to the installation's owner and group only.
#pragma once

#include <string>
#include <string_view>

#include "platform/sys_error.h"

namespace platform {

// The run directory, created (mode 0770) when missing: 0 and `dir` set, or the system error
// (kErrorAccessDenied for one that is not private, platform/private_dir.h, which is reported
// as an installation problem).
SysError EnsureRunDir(std::string& dir);

// `name` without a leading "Global\" (or "Local\") and, when `prefix` is given, without that
// prefix (compared without regard to case). False when the rest is no plain file name.
bool ObjectFileName(std::string_view name, std::string_view prefix, std::string& file);

}  // namespace platform
