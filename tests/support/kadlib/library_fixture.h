// Tests of the library run in a fresh installation directory of their own, with the log facility
// writing everything (client "KadLib", tag "KadTest") and the waits of the library recorded
// instead of slept.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kadlib_test {

class LibraryFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The message texts of the log lines written so far, in order.
  std::vector<std::string> LogLines() const;
  // Whether some log line's text is exactly `text`.
  bool Logged(const std::string& text) const;
  // The waits the library asked for, in milliseconds.
  static std::vector<std::uint32_t> Sleeps();
  static void ClearSleeps();

  dravo_test::TempDir home_;
};

}  // namespace kadlib_test
