// Adapter status texts (index 51).
#include <gtest/gtest.h>

#include <cstring>

#include "kadlib/api_entries.h"
#include "tests/support/kadlib/library_fixture.h"

namespace kadlib_test {
namespace {

struct TextCase {
  std::uint32_t code;
  kad::StatusCode status;
  const char* text;
};

class AdapterStatusTest : public LibraryFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(AdapterStatusTest, FirstMatchingKeyGivesTheText) {
  const TextCase c = GetParam();
  std::uint32_t code = c.code;
  kad::FwErrText text;
  std::memset(&text, 'x', sizeof(text));
  EXPECT_EQ(kad::KadGetFwErrDetails(&code, &text), c.status);
  EXPECT_STREQ(text.text, c.text);
  char line[64];
  std::snprintf(line, sizeof(line), " KadGetFwErrDetails :%.8X", c.code);
  EXPECT_TRUE(Logged(line));
}

INSTANTIATE_TEST_SUITE_P(
    AdapterStatus, AdapterStatusTest,
    ::testing::Values(
        TextCase{0x02040100, 0, "Not Ready, Logical Unit in Process of Becoming Ready"},
        TextCase{0x04448512, 0, "Hardware Error, device bus status error (ss = SCSI status byte)"},
        TextCase{0x0A123456, 0, "Copy Aborted"}, TextCase{0x0F000000, 0, "Reserved"},
        TextCase{0x07279B00, 0, "Data Protect, Volume Set Initialization in progress"},
        TextCase{0x0444A200, 0,
                 "Hardware Error, encountered a data check on a read or write performed to a "
                 "sector just after that sector was reassigned"},
        TextCase{0x05249999, kad::kStatusNotFound, ""},
        TextCase{0x0000000A, kad::kStatusNotFound, ""},
        TextCase{0x06290000, kad::kStatusNotFound, ""}));

TEST_F(LibraryFixture, AdapterStatusRefusesNullRecords) {
  std::uint32_t code = 0x02040100;
  kad::FwErrText text;
  EXPECT_EQ(kad::KadGetFwErrDetails(nullptr, &text), kad::kStatusInvalidInput);
  EXPECT_EQ(kad::KadGetFwErrDetails(&code, nullptr), kad::kStatusInvalidInput);
}

}  // namespace
}  // namespace kadlib_test
