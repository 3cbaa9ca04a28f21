// The installation directory and the directories below it.
// Windows: the string value "Velmora" under HKLM "SOFTWARE\Zentrovy".
// POSIX: $VELMORA_HOME, else the parent of the directory that holds the running executable.
#pragma once

#include <cstddef>

#include "platform/api.h"

namespace platform {
// "\\" on Windows, "/" elsewhere: paths are always built with it.
PLATFORM_API extern const char kPathSeparator[];
}  // namespace platform

// 0, or 1 when the key or the value is missing. No trailing separator.
// A directory set with SetInstallDirForProcess comes first.
PLATFORM_API int GetInstallDir(char* buffer, std::size_t size);
// The installation directory, the separator, "conf" (or "log") and the separator:
// 0, or 3 when the installation directory cannot be read (the buffer is then unchanged).
PLATFORM_API int GetConfDir(char* buffer, std::size_t size);
PLATFORM_API int GetLogDir(char* buffer, std::size_t size);
// Makes `dir` this process's installation directory (for a companion program serving a directory
// given on its command line); on POSIX its children inherit it. 0, or 1 for an empty or over-long
// directory.
PLATFORM_API int SetInstallDirForProcess(const char* dir);
