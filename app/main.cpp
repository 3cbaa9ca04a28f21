#include "app/progress_line.h"
#include "app/run_command.h"
#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/parsed_command.h"
#include "cli/version.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  LogInit("Dravo", nullptr);
  LogTrace("============================");
  LogTrace("Initializing dravo........");
  LogMessage(2, "Version: %d.%d.%d.%d", kVersionMajor, kVersionMinor, kVersionRelease,
             kVersionBuild);
  LogTrace("============================\n");

  show_progress_on_terminal();
  const StatusCode code = run_command(argc, argv);
  print_return_code(code);

  LogTrace("============================");
  LogTrace("Exiting dravo........");
  LogTrace("============================\n");
  LogClose();
  return exit_status_for(code, gParsedCommand);
}
