#include "tests/support/kadlib/library_fixture.h"

#include <mutex>
#include <sstream>

#include "kadlib/kadlib.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "tests/support/event_sink.h"
#include "tests/support/install_home.h"
#include "tests/support/test_log.h"

namespace kadlib_test {
namespace {

std::mutex gSleepsMutex;
std::vector<std::uint32_t> gSleeps;

void RecordSleep(std::uint32_t ms) {
  {
    const std::lock_guard<std::mutex> lock(gSleepsMutex);
    gSleeps.push_back(ms);
  }
  dravo_test::EventSink::PaceSender(ms);
}

}  // namespace

void LibraryFixture::SetUp() {
  ASSERT_FALSE(home_.path().empty());
  dravo_test::EnableTestLog(home_, "KadTest");
  home_.MakeDir("run");
  dravo_test::SetInstallHomeForTest(home_.path());
  ASSERT_EQ(LogInit("KadLib", "KadTest"), 0);
  ClearSleeps();
  platform::SetSleepHookForTesting(RecordSleep);
}

void LibraryFixture::TearDown() {
  KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
  LogClose();
  platform::SetSleepHookForTesting(nullptr);
}

std::vector<std::string> LibraryFixture::LogLines() const {
  std::vector<std::string> lines;
  std::istringstream file(dravo_test::ReadTestLog(home_, "KadTest"));
  std::string line;
  while (std::getline(file, line)) {
    // "date time[client---tid]  text"
    const std::size_t start = line.find("]  ");
    if (start != std::string::npos) lines.push_back(line.substr(start + 3));
  }
  return lines;
}

bool LibraryFixture::Logged(const std::string& text) const {
  for (const std::string& line : LogLines()) {
    if (line == text) return true;
  }
  return false;
}

std::vector<std::uint32_t> LibraryFixture::Sleeps() {
  const std::lock_guard<std::mutex> lock(gSleepsMutex);
  return gSleeps;
}

void LibraryFixture::ClearSleeps() {
  const std::lock_guard<std::mutex> lock(gSleepsMutex);
  gSleeps.clear();
}

}  // namespace kadlib_test
