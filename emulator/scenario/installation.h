// Creating an installation directory: conf/, log/, run/ and emu/ with one state file per
// controller of a scenario. Any state already there is replaced, so every port starts afresh.
#pragma once

#include <string>
#include <vector>

#include "emulator/state.h"

namespace emu {

// `scenario`: an embedded scenario's name, a scenario file's path, or "none".
bool CreateInstallation(const std::string& dir, const std::string& scenario, std::string* error);

// The same from states built in code (each is completed and checked first).
bool CreateInstallation(const std::string& dir, std::vector<State> states, std::string* error);

}  // namespace emu
