#include "commands/controller/controller_verbs.h"

namespace {

// The other verbs of controller targets join this table as their commands are built; until then
// they are not supported.
constexpr VerbEntry kControllerVerbs[] = {
    {"show", executeCtlrCmdShow, formatCtlrCmdShow},
    {"showtask", executeCtlrCmdShowTask, formatCtlrCmdShowtask},
    {"showversion", executeShowVersion, formatShowVersion},
    {"showversion_nc", nullptr, formatShowCliVersion},
};

}  // namespace

const VerbEntry* find_controller_verb(const char* verb) {
  return find_verb(kControllerVerbs, verb);
}
