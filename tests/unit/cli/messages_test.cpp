#include "cli/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string printed(StatusCode code) {
  testing::internal::CaptureStdout();
  print_return_code(code);
  // The capture works on the file descriptor, so text still held in the stdio buffer has to be
  // flushed before it is read back.
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(ReturnCode, TableMessagesEndWithAnEmptyLine) {
  struct Case {
    StatusCode code;
    const char* line;
  };
  // The code is padded to at least four hex digits and no further: 0x12 prints as 0x0012, while
  // 0x02040100 loses its leading zero.
  const Case cases[] = {
      {0, "\nReturn Code: 0x0000: Success.\n\n"},
      {0x10010023, "\nReturn Code: 0x10010023: Please enter command arguments.\n\n"},
      {0x10000001, "\nReturn Code: 0x10000001: Invalid input parameter received. \n\n"},
      {0x10010030, "\nReturn Code: 0x10010030: Invalid Controller ID (should be 0-7).\n\n"},
      {0x10010031, "\nReturn Code: 0x10010031: Invalid Virtual Disk ID (should be 0-7).\n\n"},
      // Codes outside the table use the default row.
      {0x10000008, "\nReturn Code: 0x10000008: Velmora controller returned an error.\n\n"},
      {0x1001003E, "\nReturn Code: 0x1001003E: Velmora controller returned an error.\n\n"},
      {0x02040100, "\nReturn Code: 0x2040100: Velmora controller returned an error.\n\n"},
      {0x12, "\nReturn Code: 0x0012: Velmora controller returned an error.\n\n"},
  };
  for (const Case& c : cases) {
    gMessageBuffer[0] = '\0';
    EXPECT_EQ(printed(c.code), c.line);
    EXPECT_STREQ(gMessageBuffer, "") << "cleared after printing";
  }
}

TEST(ReturnCode, TheMessageBufferReplacesTheTableOnce) {
  std::strcpy(gMessageBuffer, "Invalid Controller ID (should be 0-7).");
  EXPECT_EQ(printed(0x10010030),
            "\nReturn Code: 0x10010030: Invalid Controller ID (should be 0-7).\n");
  EXPECT_STREQ(gMessageBuffer, "");
  EXPECT_EQ(printed(0x10010030),
            "\nReturn Code: 0x10010030: Invalid Controller ID (should be 0-7).\n\n");
}

TEST(ReturnCode, SharedTexts) {
  EXPECT_STREQ(message_text(0x10000000), message_text(0x12345678));
  EXPECT_STREQ(message_text(0x10010010), message_text(0x10010044));
  EXPECT_STREQ(message_text(0x10010041),
               "No event entries found matching the given parameters. \n");
}

}  // namespace
