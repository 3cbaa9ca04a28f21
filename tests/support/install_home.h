// Points the installation directory of this test process (and of the processes it starts) at a
// directory of the test's own.
// POSIX: the environment variable VELMORA_HOME. Windows: the registry value HKLM
// "SOFTWARE\Zentrovy" "Velmora", which is machine-wide: the first call takes a system-wide test
// lock that the process keeps until it ends, so test processes that set the value run one after
// another instead of reading each other's directories. Call it from the test's main thread.
#pragma once

#include <string>

namespace dravo_test {

void SetInstallHomeForTest(const std::string& dir);
// Removes the setting, so that the installation directory is the host's default
// (POSIX: the parent of the executable's directory; Windows: none).
void ClearInstallHomeForTest();

}  // namespace dravo_test
