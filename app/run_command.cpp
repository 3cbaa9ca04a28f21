#include "app/run_command.h"

#include <cstdio>
#include <cstring>

#include "app/handler_selection.h"
#include "cli/help_texts.h"
#include "cli/output_dispatch.h"
#include "cli/parser.h"
#include "cli/result_records.h"

StatusCode run_command(int argc, const char* const* argv) {
  StatusCode code = parse_command(argc, argv);
  if (code != fe::kSuccess) return code;
  select_handlers();

  ParsedCommand& command = gParsedCommand;
  if ((command.optionFlags & kOptionHelp) != 0) return fe::kSuccess;
  if ((command.optionFlags & kOptionExamine) != 0) {
    std::printf("\nThe Command Syntax is valid.\n");
    return fe::kSuccess;
  }
  if (std::strcmp(command.verb, "help") == 0) {
    print_usage();
    return fe::kSuccess;
  }
  if (gHandlers.execute == nullptr) return fe::kCommandNotSupported;

  for (const HandlerStep step : {gHandlers.validate, gHandlers.execute, gHandlers.format}) {
    code = step(command, gResultRecords);
    if (code != fe::kSuccess) return code;
  }
  if (std::strcmp(command.verb, "atapassthru") == 0) command.resultCount = 1;

  std::printf("\n");
  for (std::int32_t i = 0;
       i < command.resultCount && i < static_cast<std::int32_t>(kResultRecordCount); ++i) {
    opformat(gResultRecords[static_cast<std::size_t>(i)]);
  }
  std::printf("\n");
  return fe::kSuccess;
}
