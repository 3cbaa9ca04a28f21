// The lines the printers write to the log: the records that did not pass their filters, and a
// format id that has no printer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli/output_dispatch.h"
#include "platform/install_dir.h"
#include "platform/log.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(OutputLog, UnmatchedRecordsAndUnknownFormats) {
  dravo_test::TempDir home;
  home.MakeDir("log");
  // MakeDir creates the directory and returns its path. The unnamed stream is destroyed at the end
  // of the statement, which closes the file before LogInit reads it.
  std::ofstream(home.MakeDir("conf") + platform::kPathSeparator + "ZtvConfDravo.txt")
      << "Logging=ON\nLevel=\nLevels=\nSize=5\nMode=OVER_WRITE\n";
  dravo_test::SetInstallHomeForTest(home.path());
  ASSERT_EQ(LogInit("Dravo", nullptr), 0);

  testing::internal::CaptureStdout();
  ResultRecord& record = gResultRecords[0];
  // The records go to opformat without any filter having matched them, which is what brings out
  // the "does not match" lines. The last argument is the controller number that those lines name.
  begin_result_record(record, kFormatProperties, kObjectController, 2);
  opformat(record);
  begin_result_record(record, kFormatProperties, kObjectPhysicalDisk, 1);
  // The id packs two 16-bit halves: 0x00010003 is printed as 1-3.
  record.physicalDiskId = 0x00010003;
  opformat(record);
  begin_result_record(record, kFormatProperties, kObjectVirtualDisk, 0);
  record.virtualDiskId = 5;
  opformat(record);
  // One past the last format id, so no printer can be found for it.
  begin_result_record(record, kLastFormatId + 1, kObjectController, 0);
  opformat(record);
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  // Closes the facility before its file is read back, and leaves it closed for later tests.
  LogClose();
  dravo_test::ClearInstallHomeForTest();

  // The messages belong in the log alone; standard output must stay empty.
  EXPECT_EQ(out, "");
  std::ifstream file(home.Path("log") + platform::kPathSeparator + "ZtvLogDravo.log");
  std::stringstream text;
  text << file.rdbuf();
  const std::string log = text.str();
  for (const char* line : {"Requested Filter value does not match for Controller 2\n",
                           "Requested Filter value does not match for Physical Disk 1-3 on ctlr 1\n",
                           "Requested Filter value does not match for Virtual Disk 5 on ctlr 0\n",
                           "ERROR : Invalid Command ID received in opformat"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
}

}  // namespace
