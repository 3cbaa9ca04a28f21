// The registry value: missing, of the wrong type, or too long to be read.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/install_dir.h"
#include "platform/log.h"
#include "tests/support/install_home.h"

namespace platform_test {
namespace {

void SetRawValue(DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Zentrovy", 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"Velmora", 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

TEST(InstallDirRegistryTest, MissingValue) {
  dravo_test::ClearInstallHomeForTest();
  char buffer[512];
  std::strcpy(buffer, "unchanged");
  // With no value stored, the lookup itself gives 1, while the calls built on it give 3, and none
  // of them touches the buffer.
  EXPECT_EQ(GetInstallDir(buffer, sizeof buffer), 1);
  EXPECT_EQ(GetConfDir(buffer, sizeof buffer), 3);
  EXPECT_EQ(GetLogDir(buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "unchanged");
  EXPECT_EQ(LogInit("Dravo", nullptr), 3);
}

TEST(InstallDirRegistryTest, ValueThatIsNotAString) {
  dravo_test::SetInstallHomeForTest("C:\\x");
  DWORD number = 7;
  // Overwrites both the type and the data of the value.
  SetRawValue(REG_DWORD, &number, sizeof number);
  char buffer[512];
  EXPECT_EQ(GetInstallDir(buffer, sizeof buffer), 1);
}

TEST(InstallDirRegistryTest, StringsUpTo255Characters) {
  struct {
    std::size_t length;
    int result;
  } const cases[] = {{255, 0}, {256, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // "C:\" takes 3 characters, so 255 means 252 letters. Both lengths fit the 512 byte buffer, so
    // buffer size does not explain the refusal of 256.
    std::string dir = "C:\\" + std::string(c.length - 3, 'd');
    dravo_test::SetInstallHomeForTest(dir);
    char buffer[512];
    EXPECT_EQ(GetInstallDir(buffer, sizeof buffer), c.result);
    if (c.result == 0) {
      EXPECT_EQ(buffer, dir);
    }
  }
}

TEST(InstallDirRegistryTest, StringStoredWithoutTerminator) {
  dravo_test::SetInstallHomeForTest("C:\\x");
  const wchar_t text[] = {L'C', L':', L'\\', L'v'};
  // The size covers just the four characters, with no closing null.
  SetRawValue(REG_SZ, text, sizeof text);
  char buffer[512];
  ASSERT_EQ(GetInstallDir(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "C:\\v");
}

}  // namespace
}  // namespace platform_test
