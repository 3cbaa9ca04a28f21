// The lines the printers write to the log: the records that did not pass their filters, and a
// format id that has no printer.
#include <gtest/gtest.h>

#include <string>

#include "cli/output_dispatch.h"
#include "platform/log.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_log.h"

namespace {

TEST(OutputLog, UnmatchedRecordsAndUnknownFormats) {
  dravo_test::TempDir home;
  dravo_test::EnableTestLog(home, "Dravo");
  dravo_test::SetInstallHomeForTest(home.path());
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);

  testing::internal::CaptureStdout();
  ResultRecord& record = gResultRecords[0];
  begin_result_record(record, kFormatProperties, kObjectController, 2);
  opformat(record);
  begin_result_record(record, kFormatProperties, kObjectPhysicalDisk, 1);
  record.physicalDiskId = 0x00010003;
  opformat(record);
  begin_result_record(record, kFormatProperties, kObjectVirtualDisk, 0);
  record.virtualDiskId = 5;
  opformat(record);
  begin_result_record(record, kLastFormatId + 1, kObjectController, 0);
  opformat(record);
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  LogClose();
  dravo_test::ClearInstallHomeForTest();

  EXPECT_EQ(out, "");
  const std::string log = dravo_test::ReadTestLog(home, "Dravo");
  for (const char* line :
       {"Requested Filter value does not match for Controller 2\n",
        "Requested Filter value does not match for Physical Disk 1-3 on ctlr 1\n",
        "Requested Filter value does not match for Virtual Disk 5 on ctlr 0\n",
        "ERROR : Invalid Command ID received in opformat"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
}

}  // namespace
