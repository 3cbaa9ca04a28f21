// An installation directory of the test's own with "conf" and "log", a fixed local time, and the
// log facility closed again after every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace platform_test {

class LogFixture : public ::testing::Test {
 protected:
  // 3 May 2010, 14:05:09.
  static constexpr platform::LocalTime kTime{2010, 5, 3, 14, 5, 9};

  void SetUp() override;
  void TearDown() override;

  // Writes <install>/conf/ZtvConf<tag>.txt with exactly `text`.
  void WriteConfig(std::string_view text, std::string_view tag = "Dravo") const;
  // The five lines with the given values (the labels are free text).
  void WriteSettings(std::string_view level, std::string_view list, std::string_view sizeMB,
                     std::string_view mode) const;
  std::string LogPath(std::string_view tag = "Dravo") const;
  // The log file's text, newlines as '\n' on both hosts; empty when it does not exist.
  std::string LogText(std::string_view tag = "Dravo") const;
  bool LogExists(std::string_view tag = "Dravo") const;
  // "M/D/YYYY  h:m:s[" client, hyphens, the calling thread's id, "]  " for kTime.
  static std::string Prefix(std::string_view client);

  dravo_test::TempDir home_;
};

}  // namespace platform_test
