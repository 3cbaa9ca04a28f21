// FILE_FLAG_OPEN_REPARSE_POINT opens a link (symbolic link, junction) itself rather than what it
// names, so that it is seen and refused; device names and pipes are refused by their type. The
// check is made on the open handle and the contents are dropped only after it.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {
namespace {

struct Access {
  DWORD desired;
  DWORD disposition;
  int descriptor;
  const char* stream;
  const char* textStream;
};

Access AccessOf(FileMode mode) {
  switch (mode) {
    case FileMode::kRead:
      return {GENERIC_READ, OPEN_EXISTING, _O_RDONLY | _O_BINARY, "rb", "r"};
    case FileMode::kAppend:
      return {FILE_APPEND_DATA | SYNCHRONIZE, OPEN_ALWAYS, _O_APPEND | _O_BINARY, "ab", "a"};
    case FileMode::kTruncate:
      return {GENERIC_WRITE, OPEN_ALWAYS, _O_BINARY, "wb", "w"};
    case FileMode::kCreateNew:
      return {GENERIC_WRITE, CREATE_NEW, _O_BINARY, "wb", "w"};
  }
  return {GENERIC_READ, OPEN_EXISTING, _O_RDONLY | _O_BINARY, "rb", "r"};
}

bool IsRegular(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

SysError CloseWith(HANDLE handle, SysError error) {
  CloseHandle(handle);
  return error;
}

}  // namespace

SysError OpenRegularFile(const char* path, FileMode mode, File* file, FileForm form) {
  if (path == nullptr || file == nullptr) return kErrorInvalidParameter;
  const Access access = AccessOf(mode);
  // The type check reads the attributes whatever the mode.
  HANDLE handle = CreateFileA(path, access.desired | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              access.disposition,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<SysError>(GetLastError());
  if (!IsRegular(handle)) return CloseWith(handle, kErrorNotRegularFile);
  if (mode == FileMode::kTruncate && !SetEndOfFile(handle))
    return CloseWith(handle, static_cast<SysError>(GetLastError()));
  const bool text = form == FileForm::kText;
  const int fd =
      _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                      text ? (access.descriptor & ~_O_BINARY) | _O_TEXT : access.descriptor);
  if (fd < 0) return CloseWith(handle, kErrorInvalidHandle);
  std::FILE* stream = _fdopen(fd, text ? access.textStream : access.stream);
  if (stream == nullptr) {
    _close(fd);  // also closes the handle
    return kErrorNotEnoughMemory;
  }
  file->reset(stream);
  return kErrorNone;
}

}  // namespace platform
