// The return-code line writes its table message to the log at level 5; a message-buffer text is
// printed only.
#include <gtest/gtest.h>

#include <string>

#include "cli/messages.h"
#include "platform/log.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_log.h"

namespace {

// Moves on by one character after each hit, so overlapping hits count as well: "aa" is found twice
// in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

TEST(ReturnCodeLog, TableMessagesAreLoggedBufferTextsAreNot) {
  dravo_test::TempDir home;
  dravo_test::EnableTestLog(home, "Dravo");
  // The log settings and the install home are in place before LogInit opens the log.
  dravo_test::SetInstallHomeForTest(home.path());
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);

  testing::internal::CaptureStdout();
  // An empty buffer makes the first code fall back to its table message.
  gMessageBuffer[0] = '\0';
  print_return_code(0x10010024);
  std::snprintf(gMessageBuffer, sizeof gMessageBuffer, "%s",
                "Invalid Controller ID (should be 0-7).");
  print_return_code(0x10010030);
  // The buffer is not refilled or cleared here, yet the table message is expected in the log, so
  // the call before must have used the buffer text up.
  print_return_code(0x10010031);
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();
  // Closes the log before the file is read back.
  LogClose();
  dravo_test::ClearInstallHomeForTest();

  const std::string log = dravo_test::ReadTestLog(home, "Dravo");
  EXPECT_EQ(count(log, "]  Message : Excess argument(s) is provided.\n"), 1u) << log;
  EXPECT_EQ(count(log, "]  Message : Invalid Virtual Disk ID (should be 0-7).\n"), 1u) << log;
  EXPECT_EQ(count(log, "Invalid Controller ID"), 0u) << log;
  // Three codes were printed but two lines are logged, which also rules out the buffer text under
  // another wording.
  EXPECT_EQ(count(log, "Message : "), 2u) << log;
}

}  // namespace
