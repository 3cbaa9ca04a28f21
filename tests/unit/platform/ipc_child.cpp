#include "tests/unit/platform/ipc_child.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/named_lock.h"

namespace platform_test {
namespace {

constexpr int kBadUsage = 100;

void CreateMarker(const char* path) { std::ofstream(path).close(); }

int LockChild(const char* name, const char* marker, bool hold) {
  platform::NamedLockHandle lock = nullptr;
  if (platform::NamedLockCreate(name, nullptr, &lock) != platform::kErrorNone) return 2;
  if (platform::NamedLockWait(lock) != platform::kErrorNone) return 3;
  CreateMarker(marker);
  if (hold) {
    platform::SleepMs(120000);
    return 4;  // never killed
  }
  if (platform::NamedLockRelease(lock) != platform::kErrorNone) return 5;
  return platform::NamedLockClose(&lock) == platform::kErrorNone ? 0 : 6;
}

}  // namespace

int RunChild(int argc, char** argv) {
  if (argc < 1) return kBadUsage;
  std::string role = argv[0];
  if (role == "take-lock" && argc == 3) return LockChild(argv[1], argv[2], false);
  if (role == "hold-lock" && argc == 3) return LockChild(argv[1], argv[2], true);
  return kBadUsage;
}

bool StartChild(dravo_test::ChildProcess& child, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"--child"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return child.Start(dravo_test::SelfExecutablePath(), all);
}

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 3000; ++i) {
    if (std::filesystem::exists(path)) return true;
    platform::SleepMs(10);
  }
  return false;
}

}  // namespace platform_test
