// The simulator flag file "KadSimConf.txt" in the configuration directory: entries "WORD = N";
// the last SIM_FLAG entry decides.
#include <cstdio>
#include <cstring>
#include <memory>

#include "kadlib/global_config.h"
#include "kadlib/session.h"
#include "platform/function_trace.h"
#include "platform/install_dir.h"
#include "platform/log.h"
#include "platform/file.h"

namespace kad {
namespace {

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
  const platform::File file(std::fopen(path, "r"));
  if (!file) {
    LogMessage(2, "ERROR : Failed to open File %s", path);
    return kStatusSuccess;
  }
  bool found = false;
  char word[29];
  char separator;
  int value;
  while (std::fscanf(file.get(), "%28s %c %d", word, &separator, &value) == 3) {
    if (std::strcmp(word, "SIM_FLAG") == 0) {
      gConfig.simFlag = value != 0 ? 1 : 0;
      found = true;
    }
  }
  if (!found) {
    LogMessage(2, "ERROR : Could not find Simulator Setting");
    return kStatusInvalidInput;
  }
  return kStatusSuccess;
}

}  // namespace kad
