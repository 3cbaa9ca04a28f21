/*
 * Turns the final status code into the exit value by rewriting tolerated codes to success first,
 * so that a single comparison at the end decides between 0 and 1.
 */
#include "cli/exit_status.h"

#include <cstring>

int exit_status_for(StatusCode code, const ParsedCommand& command) {
  if (std::strcmp(command.verb, "show") == 0) {
    if ((code == fe::kNoControllerAttached || code == fe::kControllerNotFound) &&
        command.controllerId == kAllObjects) {
      code = fe::kSuccess;
    }
    if ((code == fe::kVirtualDiskNotFound || code == fe::kPhysicalDiskNotFound) &&
        command.targetId == kAllObjects) {
      code = fe::kSuccess;
    }
  }
  if (code == fe::kNoTaskRunning) code = fe::kSuccess;
  return code == fe::kSuccess ? 0 : 1;
}
