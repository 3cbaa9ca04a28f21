/*
 * Maps the text of a controller verb to its pair of routines through a constant table that is
 * searched on request.
 */
#include "commands/controller/controller_verbs.h"

namespace {

// An entry holds the verb, then its execute routine, then its format routine. showversion_nc has
// null in the execute place, so its format routine is the only one it names.
constexpr VerbEntry kControllerVerbs[] = {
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

const VerbEntry* find_controller_verb(const char* verb) {
  return find_verb(kControllerVerbs, verb);
}
