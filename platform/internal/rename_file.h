// Renaming a file without ever replacing another one.
#pragma once

#include "platform/sys_error.h"

namespace platform {

// Renames `from` to `to`: 0, or the system error (kErrorAlreadyExists when `to` exists, which is
// then left as it was).
SysError RenameNoReplace(const char* from, const char* to);

}  // namespace platform
