// Telling a broken installation from a host without controllers: both find no controller and
// print the same, so what is wrong with the installation is said on standard error and in the
// log, one line for each problem, once per process.
#pragma once

#include <string>

#include "platform/api.h"

namespace platform {

// Writes "Velmora installation: <problem>" to standard error and the log, unless the same line
// was written before by this process. The problem names the directory or file and what is wrong
// with it.
PLATFORM_API void ReportInstallProblem(const std::string& problem);

// The installation directory when it is usable: true and `*dir` set. Otherwise false, and the
// problem (unknown, no such directory, not a directory) has been reported.
PLATFORM_API bool CheckedInstallDir(std::string* dir);

}  // namespace platform
