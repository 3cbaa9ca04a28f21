// The progress line drawn on a terminal: a whole percentage that never passes 100, redrawn in
// place, and a line feed once the work is done.
#include <gtest/gtest.h>

#include "app/progress_line.h"

namespace {

TEST(ProgressLineTest, PercentOfTheWorkDone) {
  struct Case {
    std::uint64_t done, total;
    const char* line;
  };
  for (const Case& c :
       {Case{0, 10000, "\rFirmware download:   0%"}, Case{4096, 10000, "\rFirmware download:  40%"},
        Case{9999, 10000, "\rFirmware download:  99%"},
        Case{10000, 10000, "\rFirmware download: 100%\n"},
        Case{0, 0, "\rFirmware download: 100%\n"},
        Case{0xFFFFFFFFFFull, 0xFFFFFFFFFFull, "\rFirmware download: 100%\n"}}) {
    EXPECT_EQ(progress_line("Firmware download", c.done, c.total), c.line) << c.done;
  }
}

}  // namespace
