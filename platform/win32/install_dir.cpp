// The installation directory: the string value "Velmora" under HKLM "SOFTWARE\Zentrovy".
#include "platform/install_dir.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/internal/text_buffer.h"

namespace platform {
const char kPathSeparator[] = "\\";
}  // namespace platform

namespace {
// Set once, before the process starts its threads.
std::string gProcessInstallDir;
}  // namespace

int SetInstallDirForProcess(const char* dir) {
  if (dir == nullptr || dir[0] == '\0' || std::string_view(dir).size() >= 512) return 1;
  gProcessInstallDir = platform::WithoutTrailingSeparators(dir);
  return 0;
}

int GetInstallDir(char* buffer, std::size_t size) {
  if (!gProcessInstallDir.empty()) {
    return platform::CopyIfFits(gProcessInstallDir, buffer, size) ? 0 : 1;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Zentrovy", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return 1;
  }
  wchar_t wide[256] = {};  // 512 bytes: at most 255 characters and the terminator
  DWORD type = 0;
  DWORD bytes = sizeof wide;
  LONG status =
      RegQueryValueExW(key, L"Velmora", nullptr, &type, reinterpret_cast<BYTE*>(wide), &bytes);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return 1;
  // A stored string need not carry its terminator; one that fills the buffer has no room for it.
  std::size_t characters = bytes / sizeof(wchar_t);
  if (characters > 0 && wide[characters - 1] == L'\0') --characters;
  if (characters >= 256) return 1;
  wide[characters] = L'\0';
  char narrow[1024];
  if (WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr) == 0) {
    return 1;
  }
  return platform::CopyIfFits(platform::WithoutTrailingSeparators(narrow), buffer, size) ? 0 : 1;
}
