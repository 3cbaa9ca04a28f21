// O_NOFOLLOW refuses a link at the last component and O_NONBLOCK keeps the open of a FIFO from
// waiting for a writer; the type is then checked on the open descriptor, so nothing can be
// swapped in between the check and the use.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/internal/posix_error.h"

namespace platform {
namespace {

struct Flags {
  int open;
  const char* stream;
};

Flags FlagsOf(FileMode mode) {
  switch (mode) {
    case FileMode::kRead:
      return {O_RDONLY, "rb"};
    case FileMode::kAppend:
      return {O_WRONLY | O_CREAT | O_APPEND, "ab"};
    case FileMode::kTruncate:
      return {O_WRONLY | O_CREAT, "wb"};
    case FileMode::kCreateNew:
      return {O_WRONLY | O_CREAT | O_EXCL, "wb"};
  }
  return {O_RDONLY, "rb"};
}

// What open refuses for a file of the wrong kind: a link (O_NOFOLLOW), a directory opened for
// writing, a FIFO without a reader opened for writing without blocking.
SysError OpenError(int error) {
  return error == ELOOP || error == EISDIR || error == ENXIO ? kErrorNotRegularFile
                                                             : FromErrno(error);
}

SysError CloseWith(int fd, SysError error) {
  close(fd);
  return error;
}

}  // namespace

SysError OpenRegularFile(const char* path, FileMode mode, File* file, FileForm /*form*/) {
  if (path == nullptr || file == nullptr) return kErrorInvalidParameter;
  const Flags flags = FlagsOf(mode);
  const int fd = open(path, flags.open | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0) return CloseWith(fd, FromErrno(errno));
  if (!S_ISREG(info.st_mode)) return CloseWith(fd, kErrorNotRegularFile);
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
    return CloseWith(fd, FromErrno(errno));
  if (mode == FileMode::kTruncate && ftruncate(fd, 0) != 0) return CloseWith(fd, FromErrno(errno));
  std::FILE* stream = fdopen(fd, flags.stream);
  if (stream == nullptr) return CloseWith(fd, FromErrno(errno));
  file->reset(stream);
  return kErrorNone;
}

}  // namespace platform
