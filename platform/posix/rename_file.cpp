// POSIX rename() silently replaces the target; a rename that must fail on an existing name uses
// RENAME_NOREPLACE, or a hard link where the file system cannot do that.
#include "platform/internal/rename_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/internal/posix_error.h"

namespace platform {

SysError RenameNoReplace(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return kErrorNone;
  if (errno != EINVAL && errno != ENOSYS) return FromErrno(errno);
  if (link(from, to) != 0) return FromErrno(errno);
  unlink(from);
  return kErrorNone;
}

}  // namespace platform
