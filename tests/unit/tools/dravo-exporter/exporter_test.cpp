// The exporter against a scripted library: what each answer of the library turns into.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tools/dravo-exporter/exposition.h"
#include "tools/dravo-exporter/metrics.h"
#include "tools/dravo-exporter/snapshot.h"

namespace dravo::exporter {
namespace {

// One library for the whole test: two controllers, of which the second cannot be read.
struct ScriptedLibrary {
  kad::StatusCode initResult = kad::kStatusSuccess;
  bool secondControllerFails = true;
  int terminateCalls = 0;
};
// Invoke is handed over as a plain function and has no other place for its state. Each test
// assigns a fresh value first, so a changed result or a count of terminate calls does not leak
// from one test to the next.
ScriptedLibrary gLibrary;

// Pads with blanks to the full width and writes no terminator, so the code that reads the field
// has to stop at N and trim. The text must not be longer than the field.
template <std::size_t N>
void Fill(char (&field)[N], const char* text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text, std::strlen(text));
}

kad::StatusCode Invoke(std::int32_t index, void* in, void* out) {
  // The input is read as a controller request whatever the index is, but the id is used only for
  // the controller properties. A call without input gets 0.
  const auto ctlrId = in != nullptr ? static_cast<const kad::CtlrIdRequest*>(in)->ctlrId : 0;
  switch (index) {
    case kad::kApiInit:
      return gLibrary.initResult;
    case kad::kApiTerminate:
      ++gLibrary.terminateCalls;
      return kad::kStatusSuccess;
    case kad::kApiGetContrList: {
      auto* list = static_cast<kad::ContrList*>(out);
      list->count = 2;
      list->ctlrIds[0] = 0;
      list->ctlrIds[1] = 1;
      return kad::kStatusSuccess;
    }
    case kad::kApiGetIncompatContrList:
      // The output is left as the caller passed it, so a caller that zeroed its list sees no
      // incompatible controllers.
      return kad::kStatusSuccess;
    case kad::kApiGetContrProps: {
      // The failure comes before the output is touched, so the snapshot gets no properties for
      // controller 1.
      if (ctlrId == 1 && gLibrary.secondControllerFails) return kad::kStatusRequestFailed;
      auto* props = static_cast<kad::ContrProps*>(out);
      Fill(props->productId, "MODEL \"Q\"\\7");
      // 512 MB is 512 * 1048576 = 536870912 bytes, the figure the first test looks for.
      props->cacheMemoryMB = 512;
      return kad::kStatusSuccess;
    }
    case kad::kApiGetAllVdiskProps: {
      auto* all = static_cast<kad::AllVdProps*>(out);
      all->vdCount = 1;
      all->vd[0].vdState = kad::kVdStateDegraded;
      all->vd[0].raidLevel = 5;
      // This is the address of the last block and not a count: (1023 + 1) * 4096 = 4194304 bytes.
      all->vd[0].maxLba = 1023;
      all->vd[0].blockLength = 4096;
      return kad::kStatusSuccess;
    }
    case kad::kApiGetAllLrcDetail: {
      auto* all = static_cast<kad::AllLrcStatus*>(out);
      all->lrcCount = 2;
      // The 25 is a percentage and comes out as the ratio 0.25. The second entry differs in its
      // task and is completed, so its absence from the text can be checked by name.
      all->lrc[0] = {0, kad::kDeviceTypeVirtualDisk, 6, kad::kTaskInProgress, 25, {}};
      all->lrc[1] = {0, kad::kDeviceTypeVirtualDisk, 4, kad::kTaskCompleted, 100, {}};
      return kad::kStatusSuccess;
    }
    case kad::kApiGetBatryProps:
      return kad::kStatusSuccess;  // a zeroed record: type 0, no battery
    default:
      return kad::kStatusNotSupported;  // no physical disks
  }
}

// Runs the whole path from library calls to text. The duration is passed in as a constant, so its
// line can be compared exactly.
std::string Scrape() { return RenderMetrics(TakeSnapshot(Invoke), 0.25); }

TEST(ExporterTest, ControllerThatFailsIsDownAndTheOthersStillExport) {
  gLibrary = {};
  const std::string text = Scrape();
  EXPECT_NE(text.find("dravo_up{controller=\"0\"} 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("dravo_up{controller=\"1\"} 0\n"), std::string::npos);
  // For a controller that is down the cache metric is missing, not 0, so a failed read cannot be
  // taken for a controller without cache.
  EXPECT_EQ(text.find("dravo_controller_cache_bytes{controller=\"1\"}"), std::string::npos);
  EXPECT_NE(text.find("dravo_controller_cache_bytes{controller=\"0\"} 536870912\n"),
            std::string::npos);
  EXPECT_NE(text.find("dravo_battery_present{controller=\"0\"} 0\n"), std::string::npos);
  EXPECT_NE(text.find("dravo_scrape_duration_seconds 0.25\n"), std::string::npos);
  // One scrape closes the library once, even though one of its controllers failed.
  EXPECT_EQ(gLibrary.terminateCalls, 1);
}

TEST(ExporterTest, VirtualDiskStateSizeAndRunningTasks) {
  gLibrary = {};
  const std::string text = Scrape();
  EXPECT_NE(
      text.find("dravo_virtual_disk_state{controller=\"0\",vdisk=\"0\",state=\"degraded\"} 1\n"),
      std::string::npos);
  // The state is spread over one line per state name: 1 for the current state and 0 for another. A
  // missing zero line would fail here.
  EXPECT_NE(
      text.find("dravo_virtual_disk_state{controller=\"0\",vdisk=\"0\",state=\"optimal\"} 0\n"),
      std::string::npos);
  EXPECT_NE(text.find("dravo_virtual_disk_size_bytes{controller=\"0\",vdisk=\"0\"} 4194304\n"),
            std::string::npos);
  // Only the running task is exported; the completed one is not progress.
  EXPECT_NE(
      text.find("dravo_task_progress_ratio{controller=\"0\",vdisk=\"0\",task=\"rebuild\"} 0.25\n"),
      std::string::npos);
  EXPECT_EQ(text.find("task=\"resync\""), std::string::npos);
}

TEST(ExporterTest, LabelValuesAreEscapedAndTrimmed) {
  gLibrary = {};
  // The raw model is MODEL "Q"\7. Each quote and the backslash gain a backslash in front, and the
  // closing quote directly after the 7 shows that the blank padding was trimmed.
  EXPECT_NE(Scrape().find("model=\"MODEL \\\"Q\\\"\\\\7\""), std::string::npos);
  EXPECT_EQ(EscapeLabelValue("a\nb"), "a\\nb");
}

TEST(ExporterTest, LibraryThatCannotOpenExportsOnlyThatFact) {
  struct Case {
    kad::StatusCode init;
    const char* libraryUp;
  };
  // A failed request at init means the library is down, while "not found" leaves it up with no
  // controllers to list. In neither case did init succeed, so terminate must not be called.
  for (const Case& c : {Case{kad::kStatusRequestFailed, "dravo_library_up 0\n"},
                        Case{kad::kStatusNotFound, "dravo_library_up 1\n"}}) {
    gLibrary = {};
    gLibrary.initResult = c.init;
    const std::string text = Scrape();
    EXPECT_NE(text.find(c.libraryUp), std::string::npos) << text;
    EXPECT_EQ(text.find("dravo_up{"), std::string::npos);
    EXPECT_EQ(gLibrary.terminateCalls, 0);
  }
}

}  // namespace
}  // namespace dravo::exporter
