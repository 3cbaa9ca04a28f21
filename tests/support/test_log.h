// The log facility switched on in a test's installation, and what it wrote there.
#pragma once

#include <string>

#include "tests/support/temp_dir.h"

namespace dravo_test {

// Makes <home>/conf and <home>/log and a configuration for file tag `tag` that writes every
// level, appending, with a size limit no test reaches.
void EnableTestLog(const TempDir& home, const std::string& tag);

// The whole log file of `tag` in <home>/log, with the carriage returns of a Windows host removed.
std::string ReadTestLog(const TempDir& home, const std::string& tag);

}  // namespace dravo_test
