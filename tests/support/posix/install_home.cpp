/*
 * Sets or unsets an environment variable, which children started afterwards inherit.
 */
#include <cstdlib>

#include "tests/support/install_home.h"

namespace dravo_test {

void SetInstallHomeForTest(const std::string& dir) { setenv("VELMORA_HOME", dir.c_str(), 1); }

void ClearInstallHomeForTest() { unsetenv("VELMORA_HOME"); }

}  // namespace dravo_test
