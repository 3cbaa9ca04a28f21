// Points the installation directory of this test process (and of the processes it starts) at a
// directory of the test's own.
// POSIX: the environment variable VELMORA_HOME. Windows: the registry value HKLM
// "SOFTWARE\Zentrovy" "Velmora", one for the whole machine (under Wine: the whole prefix), so
// Windows tests that set it must not run at the same time: dravo_unit_test gives every Windows
// test linked with dravo_test_support the CTest resource lock "wine_registry"
// (DRAVO_REGISTRY_LOCK in cmake/DravoTargets.cmake), which other tests that set it hold too.
#pragma once

#include <string>

namespace dravo_test {

void SetInstallHomeForTest(const std::string& dir);
// Removes the setting, so that the installation directory is the host's default
// (POSIX: the parent of the executable's directory; Windows: none).
void ClearInstallHomeForTest();

}  // namespace dravo_test
