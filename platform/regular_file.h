// Opening files that outside hands can reach (configuration, log, state and scenario files)
// without being steered by them: a symbolic link, FIFO, device or directory in place of the file
// is refused rather than followed, waited on or read without end.
#pragma once

#include <cstddef>
#include <string>

#include "platform/api.h"
#include "platform/file.h"
#include "platform/sys_error.h"

namespace platform {

// Reading, appending (created when missing), writing from the start (created when missing, the
// old contents dropped only once the file proved regular), or creating a file that must not
// exist yet.
enum class FileMode { kRead, kAppend, kTruncate, kCreateNew };

// Text streams turn "\n" into the host's line end (Windows: CR LF) when writing.
enum class FileForm { kBinary, kText };

// Opens `path` as a stream when its last component is a regular file (not a link to
// one). Never waits on the open. 0 and `*file` set; kErrorNotRegularFile for anything but a
// regular file; otherwise the system error.
PLATFORM_API SysError OpenRegularFile(const char* path, FileMode mode, File* file,
                                      FileForm form = FileForm::kBinary);

// Reads all of the regular file `path`: 0 and `*text` set; kErrorFileTooLarge when it holds
// more than `limit` bytes (then `*text` is unchanged); otherwise as OpenRegularFile.
PLATFORM_API SysError ReadRegularFile(const char* path, std::size_t limit, std::string* text);

}  // namespace platform
