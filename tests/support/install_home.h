// Points the installation directory of this test process (and of the processes it starts) at a
// directory of the test's own.
// POSIX: the environment variable VELMORA_HOME. Windows: the registry value HKLM
// "SOFTWARE\Zentrovy" "Velmora", one for the whole machine (under Wine: the whole prefix), so
// Windows tests that set it must not share a prefix at the same time: every Windows test takes
// one prefix of the build's pool, a CTest resource (dravo_wine_test in
// cmake/DravoTargets.cmake).
#pragma once

#include <string>

namespace dravo_test {

void SetInstallHomeForTest(const std::string& dir);
// Removes the setting, so that the installation directory is the host's default
// (POSIX: the parent of the executable's directory; Windows: none).
void ClearInstallHomeForTest();

}  // namespace dravo_test
