#include "commands/controller/controller_verbs.h"

#include <cstring>

namespace {

// The other verbs of controller targets join this table as their commands are built; until then
// they are not supported.
constexpr ControllerVerb kControllerVerbs[] = {
    {"show", executeCtlrCmdShow, formatCtlrCmdShow},
    {"showtask", executeCtlrCmdShowTask, formatCtlrCmdShowtask},
    {"showversion", executeShowVersion, formatShowVersion},
    {"showversion_nc", nullptr, formatShowCliVersion},
};

}  // namespace

const ControllerVerb* find_controller_verb(const char* verb) {
  for (const ControllerVerb& entry : kControllerVerbs) {
    if (std::strcmp(entry.verb, verb) == 0) return &entry;
  }
  return nullptr;
}
