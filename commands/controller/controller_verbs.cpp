#include "commands/controller/controller_verbs.h"

#include <cstring>

namespace {

constexpr ControllerVerb kControllerVerbs[] = {
    {"assignspare", executeCtlrCmdAssignSpare, formatCtlrCmdHotSpare},
    {"clearcfg", executeCtlrCmdClrConfig, formatCtlrCmdClrConfig},
    {"disabletasks", executeCtlrCmdDisableTasks, formatCtlrCmdDisableTasks},
    {"dumplog", executeCtlrCmdDumplog, formatCtlrCmdDumplog},
    {"reclaimpd", executeCtlrCmdClrReclaimPd, formatCtlrCmdReclaimPd},
    {"resetdefault", executeCtlrCmdResetdefault, formatCtlrCmdResetdefault},
    {"set", executeCtlrCmdSet, formatCtlrCmdSet},
    {"show", executeCtlrCmdShow, formatCtlrCmdShow},
    {"showtask", executeCtlrCmdShowTask, formatCtlrCmdShowtask},
    {"showversion", executeShowVersion, formatShowVersion},
    {"showversion_nc", nullptr, formatShowCliVersion},
    {"unassignspare", executeCtlrCmdUnAssignSpare, formatCtlrCmdHotSpare},
    {"update", executeCtlrCmdUpdate, formatCtlrCmdUpdate},
};

}  // namespace

const ControllerVerb* find_controller_verb(const char* verb) {
  for (const ControllerVerb& entry : kControllerVerbs) {
    if (std::strcmp(entry.verb, verb) == 0) return &entry;
  }
  return nullptr;
}
