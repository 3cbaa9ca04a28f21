/*
 * Gives a log test its own installation directory, a frozen clock, and helpers that write the
 * configuration and read back the log. SetUp points the install home at the temporary directory
 * and creates "conf" and "log", so it has to run before LogInit. The configuration and log helpers
 * build their file names from the same tag, so one tag selects a matching pair of files.
 */
#include "tests/unit/platform/log_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/thread.h"
#include "tests/support/install_home.h"

namespace platform_test {

void LogFixture::SetUp() {
  ASSERT_FALSE(home_.path().empty());
  home_.MakeDir("conf");
  home_.MakeDir("log");
  dravo_test::SetInstallHomeForTest(home_.path());
  platform::SetLocalTimeHookForTesting([] { return kTime; });
}

void LogFixture::TearDown() {
  // Runs even when a failed ASSERT ended the test early. A facility left open would keep its first
  // client and ignore the next test's LogInit.
  LogClose();
  platform::SetLocalTimeHookForTesting(nullptr);
}

void LogFixture::WriteConfig(std::string_view text, std::string_view tag) const {
  std::ofstream file(home_.Path("conf/ZtvConf" + std::string(tag) + ".txt"), std::ios::binary);
  file << text;
}

void LogFixture::WriteSettings(std::string_view level, std::string_view list,
                               std::string_view sizeMB, std::string_view mode) const {
  std::ostringstream text;
  text << "Logging=ON\nLevel=" << level << "\nLevels=" << list << "\nMaxSize=" << sizeMB
       << "\nMode=" << mode << "\n";
  WriteConfig(text.str());
}

std::string LogFixture::LogPath(std::string_view tag) const {
  return home_.Path("log/ZtvLog" + std::string(tag) + ".log");
}

std::string LogFixture::LogText(std::string_view tag) const {
  std::ifstream file(LogPath(tag));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool LogFixture::LogExists(std::string_view tag) const {
  return std::filesystem::exists(LogPath(tag));
}

std::string LogFixture::Prefix(std::string_view client) {
  char thread[16];
  std::snprintf(thread, sizeof thread, "%04u", platform::CurrentThreadId());
  // Pads to ten characters without cutting: "Dravo" gets five hyphens, a name of ten or more none.
  // The size is tested first because the subtraction is unsigned and would wrap for a longer name.
  std::string hyphens(client.size() < 10 ? 10 - client.size() : 0, '-');
  return "5/3/2010  14:5:9[" + std::string(client) + hyphens + thread + "]  ";
}

}  // namespace platform_test
