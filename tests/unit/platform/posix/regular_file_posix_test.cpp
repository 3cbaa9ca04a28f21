// Opening files that others can plant things in place of: links are never followed, FIFOs and
// devices never waited on or read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/regular_file.h"
#include "tests/support/temp_dir.h"

namespace platform_test {
namespace {

using platform::FileMode;

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class RegularFileTest : public ::testing::TestWithParam<FileMode> {
 protected:
  void SetUp() override {
    std::ofstream(dir_.Path("target")) << "precious";
    ASSERT_EQ(symlink(dir_.Path("target").c_str(), dir_.Path("link").c_str()), 0);
    ASSERT_EQ(symlink(dir_.Path("nowhere").c_str(), dir_.Path("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(dir_.Path("fifo").c_str(), 0600), 0);
    dir_.MakeDir("directory");
  }

  platform::SysError Open(const char* name) {
    platform::File file;
    return platform::OpenRegularFile(dir_.Path(name).c_str(), GetParam(), &file);
  }

  dravo_test::TempDir dir_;
};

TEST_P(RegularFileTest, RefusesWhatIsNoRegularFile) {
  for (const char* name : {"link", "dangling", "fifo", "directory"}) {
    SCOPED_TRACE(name);
    // kCreateNew finds the name taken, whatever it is; nothing is opened through it either way.
    EXPECT_EQ(Open(name), GetParam() == FileMode::kCreateNew ? platform::kErrorAlreadyExists
                                                             : platform::kErrorNotRegularFile);
  }
  EXPECT_EQ(Contents(dir_.Path("target")), "precious");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("nowhere")));
  EXPECT_EQ(Open("target"), GetParam() == FileMode::kCreateNew ? platform::kErrorAlreadyExists
                                                               : platform::kErrorNone);
}

INSTANTIATE_TEST_SUITE_P(Modes, RegularFileTest,
                         ::testing::Values(FileMode::kRead, FileMode::kAppend, FileMode::kTruncate,
                                           FileMode::kCreateNew));

TEST(RegularFileReadTest, ReadsUpToItsLimit) {
  dravo_test::TempDir dir;
  std::ofstream(dir.Path("five")) << "12345";
  std::string text = "unchanged";
  EXPECT_EQ(platform::ReadRegularFile(dir.Path("five").c_str(), 4, &text),
            platform::kErrorFileTooLarge);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(platform::ReadRegularFile(dir.Path("five").c_str(), 5, &text), platform::kErrorNone);
  EXPECT_EQ(text, "12345");
  EXPECT_EQ(platform::ReadRegularFile("/dev/zero", 5, &text), platform::kErrorNotRegularFile);
  EXPECT_EQ(platform::ReadRegularFile(dir.Path("none").c_str(), 5, &text),
            platform::kErrorFileNotFound);
}

}  // namespace
}  // namespace platform_test
