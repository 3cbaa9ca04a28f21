#include "platform/regular_file.h"

namespace platform {

SysError ReadRegularFile(const char* path, std::size_t limit, std::string* text) {
  if (text == nullptr) return kErrorInvalidParameter;
  File file;
  if (const SysError error = OpenRegularFile(path, FileMode::kRead, &file); error != kErrorNone)
    return error;
  // One byte past the limit tells a file of exactly `limit` bytes from a longer one.
  std::string read;
  char chunk[4096];
  while (read.size() <= limit) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    read.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get())) return kErrorIoDevice;
  if (read.size() > limit) return kErrorFileTooLarge;
  *text = std::move(read);
  return kErrorNone;
}

}  // namespace platform
