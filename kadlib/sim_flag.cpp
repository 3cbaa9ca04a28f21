// The simulator flag file "KadSimConf.txt" in the configuration directory (sim_flag_text.h).
#include <cstring>
#include <string>

#include "kadlib/global_config.h"
#include "kadlib/session.h"
#include "kadlib/sim_flag_text.h"
#include "platform/function_trace.h"
#include "platform/install_dir.h"
#include "platform/log.h"
#include "platform/regular_file.h"

namespace kad {
namespace {

// Far more than the few entries such a file holds; a longer file is not read at all.
constexpr std::size_t kMaxSimConfBytes = 64 * 1024;

bool gSimFlagIgnored = false;

}  // namespace

void KadIgnoreSimFlag() { gSimFlagIgnored = true; }

StatusCode KadReadSimFlag() {
  const platform::FunctionTrace trace(__func__);
  gConfig.simFlag = 0;
  if (gSimFlagIgnored) return kStatusSuccess;
  static constexpr char kFileName[] = "KadSimConf.txt";
  char path[256];
  // A directory that leaves no room for the whole file name counts as no directory: a cut name
  // would be some other file.
  if (GetConfDir(path, sizeof(path)) != 0 || std::strlen(path) + sizeof(kFileName) > sizeof(path)) {
    LogMessage(2, "Error : Failed to get Config directory");
    return kStatusRequestFailed;
  }
  std::strcat(path, kFileName);
  std::string text;
  const platform::SysError error = platform::ReadRegularFile(path, kMaxSimConfBytes, &text);
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR : Failed to open File %s", path);
    if (error == platform::kErrorNotRegularFile) {
      LogMessage(2, "ERROR : %s is not a regular file", path);
    } else if (error == platform::kErrorFileTooLarge) {
      LogMessage(2, "ERROR : %s is longer than %zu bytes", path, kMaxSimConfBytes);
    }
    return kStatusSuccess;
  }
  int flag = 0;
  if (!ParseSimFlag(text, &flag)) {
    LogMessage(2, "ERROR : Could not find Simulator Setting");
    return kStatusInvalidInput;
  }
  gConfig.simFlag = static_cast<std::uint8_t>(flag);
  return kStatusSuccess;
}

}  // namespace kad
