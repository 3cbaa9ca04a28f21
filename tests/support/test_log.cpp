/*
 * Writes the log's configuration file and reads the log back as text.
 */
#include "tests/support/test_log.h"

#include <fstream>
#include <sstream>

namespace dravo_test {

void EnableTestLog(const TempDir& home, const std::string& tag) {
  home.MakeDir("log");
  home.MakeDir("conf");
  // The temporary stream closes at the end of the statement, so its text is flushed before the
  // return.
  std::ofstream(home.Path("conf/ZtvConf" + tag + ".txt"))
      << "Logging=ON\nLevel=0\nLevels=\nSizeMB=64\nMode=OVER_WRITE\n";
}

std::string ReadTestLog(const TempDir& home, const std::string& tag) {
  std::ifstream file(home.Path("log/ZtvLog" + tag + ".log"), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string log = text.str();
  std::erase(log, '\r');
  return log;
}

}  // namespace dravo_test
