#include "platform/install_problem.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <filesystem>
#include <system_error>

#include "platform/install_dir.h"
#include "platform/log.h"

namespace platform {

void ReportInstallProblem(const std::string& problem) {
  static std::mutex mutex;
  static std::set<std::string>* reported = new std::set<std::string>();  // lives until exit
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported->insert(problem).second) return;
  }
  std::fprintf(stderr, "Velmora installation: %s\n", problem.c_str());
  LogMessage(2, "ERROR : Velmora installation: %s", problem.c_str());
}

bool CheckedInstallDir(std::string* dir) {
  char buffer[512];
  if (GetInstallDir(buffer, sizeof buffer) != 0) {
    ReportInstallProblem("directory unknown");
    return false;
  }
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(buffer, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    ReportInstallProblem(std::string(buffer) + " does not exist");
    return false;
  }
  if (ec) {
    ReportInstallProblem(std::string(buffer) + " cannot be read: " + ec.message());
    return false;
  }
  if (status.type() != std::filesystem::file_type::directory) {
    ReportInstallProblem(std::string(buffer) + " is not a directory");
    return false;
  }
  *dir = buffer;
  return true;
}

}  // namespace platform
