// The diagnostic log facility. One process-local mutex serialises every writer; the log file is
// opened and closed for each line, measured first and rolled over when it outgrew its limit.
// Nothing here ever reports to the user: a failure only means that a line is not written.
#include "platform/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>

#include "platform/clock.h"
#include "platform/install_dir.h"
#include "platform/internal/log_control.h"
#include "platform/internal/log_line.h"
#include "platform/internal/rename_file.h"
#include "platform/internal/text_buffer.h"
#include "platform/mutex.h"
#include "platform/thread.h"
#include "platform/file.h"

namespace {

using platform::File;
using platform::LogControl;

constexpr int kTraceLevel = 4;

// The facility mutex is made once and kept for the life of the process: a writer on another
// thread may be waiting on it while LogClose runs, so it must never be freed under that writer.
std::mutex gMutexCreation;
std::atomic<MutexHandle> gFacilityMutex{nullptr};

// The control record; set while the facility is open. Touched only under the facility mutex.
LogControl* gControl = nullptr;

MutexHandle FacilityMutex() {
  std::lock_guard<std::mutex> lock(gMutexCreation);
  if (gFacilityMutex.load() == nullptr) gFacilityMutex = MutexCreate();
  return gFacilityMutex.load();
}

bool TracePasses(const LogControl& control) {
  if (control.levelCount > 0) {
    for (int i = 0; i < control.levelCount; ++i) {
      if (control.levelList[i] == kTraceLevel) return true;
    }
    return false;
  }
  return control.levelThreshold <= 0 || control.levelThreshold >= kTraceLevel;
}

bool MessagePasses(const LogControl& control, int level) {
  if (control.levelCount > 0) {
    for (int i = 0; i < control.levelCount; ++i) {
      if (control.levelList[i] == level) return true;
    }
    return false;
  }
  return control.levelThreshold <= 0 || level <= control.levelThreshold;
}

// The size of the log file in kilobytes, rounded up; false when it cannot be measured.
bool LogFileKilobytes(const char* path, std::uintmax_t& kilobytes) {
  if (File(std::fopen(path, "rb")) == nullptr) return false;
  std::error_code error;
  std::uintmax_t bytes = std::filesystem::file_size(path, error);
  if (error) return false;
  kilobytes = (bytes + 1023) / 1024;
  return true;
}

// Opens the log file for the next line: a file over its limit is renamed to a time-stamped name
// first (a failed rename, such as a second roll-over within the same second, leaves it in place
// and the line is appended); otherwise "OVER_WRITE" appends and every other mode truncates.
File OpenForLine(const LogControl& control) {
  std::uintmax_t kilobytes = 0;
  if (!LogFileKilobytes(control.filePath, kilobytes)) return nullptr;
  const std::intmax_t limit = static_cast<std::intmax_t>(control.maxSizeMB) * 1024;
  if (limit < 0 || kilobytes > static_cast<std::uintmax_t>(limit)) {
    std::string rolled =
        platform::RolledOverLogPath(control.filePath, platform::CurrentLocalTime());
    platform::RenameNoReplace(control.filePath, rolled.c_str());
    return File(std::fopen(control.filePath, "a"));
  }
  return File(std::fopen(control.filePath, control.appendMode == 1 ? "a" : "w"));
}

bool WriteLine(std::FILE* file, const LogControl& control, const char* text) {
  std::string line = platform::ComposeLogLine(platform::CurrentLocalTime(), control.clientName,
                                              platform::CurrentThreadId(), text);
  return std::fwrite(line.data(), 1, line.size(), file) == line.size();
}

// Builds "<install><sep><dir><sep><prefix><tag><suffix>" into `buffer`; false when the
// installation directory is unknown or the path would not fit.
bool BuildPath(const char* install, const char* dir, const char* prefix, const char* tag,
               const char* suffix, char (&buffer)[platform::kLogPathSize]) {
  std::string path = std::string(install) + platform::kPathSeparator + dir +
                     platform::kPathSeparator + prefix + tag + suffix;
  return platform::CopyIfFits(path, buffer, sizeof buffer);
}

}  // namespace

int LogInit(const char* clientName, const char* fileTag) {
  MutexHandle mutex = FacilityMutex();
  if (mutex == nullptr) return 1;
  platform::MutexGuard guard(mutex);
  if (!guard.acquired()) return 1;
  if (gControl != nullptr) return 0;
  if (clientName == nullptr) return 3;
  std::unique_ptr<LogControl> control(new (std::nothrow) LogControl{});
  if (control == nullptr) return 2;
  char install[platform::kLogPathSize];
  if (GetInstallDir(install, sizeof install) != 0) return 3;

  const char* tag = fileTag != nullptr && fileTag[0] != '\0' ? fileTag : clientName;
  if (!BuildPath(install, "log", "ZtvLog", tag, ".log", control->filePath)) return 1;
  std::snprintf(control->clientName, sizeof control->clientName, "%s", clientName);
  if (File(std::fopen(control->filePath, "a")) == nullptr) return 1;

  char confPath[platform::kLogPathSize];
  if (!BuildPath(install, "conf", "ZtvConf", tag, ".txt", confPath)) return 1;
  if (!platform::ReadLogConfig(confPath, *control)) return 1;
  gControl = control.release();
  return 0;
}

int LogClose() {
  platform::MutexGuard guard(gFacilityMutex.load());
  if (!guard.acquired()) return 1;
  delete gControl;
  gControl = nullptr;
  return 0;
}

int LogTrace(const char* text) {
  platform::MutexGuard guard(gFacilityMutex.load());
  if (!guard.acquired()) return 1;
  if (gControl == nullptr || gControl->enabled != 1 || text == nullptr) return 1;
  if (!TracePasses(*gControl)) return 0;
  File file = OpenForLine(*gControl);
  if (file == nullptr) return 1;
  return WriteLine(file.get(), *gControl, text) ? 0 : 1;
}

int LogMessage(int level, const char* format, ...) {
  platform::MutexGuard guard(gFacilityMutex.load());
  if (!guard.acquired()) return 1;
  if (gControl == nullptr || gControl->enabled != 1 || format == nullptr) return 1;
  char text[platform::kLogLineMax + 1];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (length < 0) return 1;
  File file = OpenForLine(*gControl);
  if (file == nullptr) return 1;
  // The level is tested only now, after the open: in truncating mode a dropped line still
  // empties the file.
  if (!MessagePasses(*gControl, level)) return 1;
  return WriteLine(file.get(), *gControl, text) ? 0 : 1;
}
