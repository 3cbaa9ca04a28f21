#include <strings.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/install_dir.h"
#include "platform/install_problem.h"
#include "platform/internal/posix_error.h"
#include "platform/internal/run_dir.h"
#include "platform/private_dir.h"

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

SysError EnsureRunDir(std::string& dir) {
  char install[512];
  if (GetInstallDir(install, sizeof install) != 0) return kErrorPathNotFound;
  dir = std::string(install) + "/run";
  if (mkdir(dir.c_str(), 0770) == 0) {
    chmod(dir.c_str(), 0770);  // whatever the umask took away from the group
    return kErrorNone;
  }
  if (errno != EEXIST) return FromErrno(errno);
  std::string problem;
  const SysError error = CheckPrivateDir(dir, &problem);
  if (error != kErrorNone) ReportInstallProblem(dir + " " + problem);
  return error;
}

bool ObjectFileName(std::string_view name, std::string_view prefix, std::string& file) {
  for (std::string_view space : {"Global\\", "Local\\"}) {
    if (StartsWithNoCase(name, space)) name.remove_prefix(space.size());
  }
  if (!prefix.empty() && StartsWithNoCase(name, prefix)) name.remove_prefix(prefix.size());
  // What is left must be a single path component; file is not touched otherwise.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return false;
  }
  file.assign(name);
  return true;
}

}  // namespace platform
