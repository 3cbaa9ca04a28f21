// dravo-exporter: reads every controller through the management library and writes the metrics
// in the Prometheus text format, to standard output or to a file for node_exporter's textfile
// collector.
//
//   dravo-exporter                      # metrics on standard output
//   dravo-exporter --textfile PATH      # metrics written atomically to PATH
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "kadlib/kadlib.h"
#include "platform/console.h"
#include "tools/dravo-exporter/metrics.h"
#include "tools/dravo-exporter/snapshot.h"
#include "tools/dravo-exporter/textfile.h"

namespace {

constexpr char kUsage[] = "usage: dravo-exporter [--textfile PATH]\n";

}  // namespace

int main(int argc, char** argv) {
  std::string textfile;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--textfile") == 0 && i + 1 < argc) {
      textfile = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }

  const auto start = std::chrono::steady_clock::now();
  const dravo::exporter::Snapshot snapshot = dravo::exporter::TakeSnapshot(KadInvokeMethod);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const std::string text = dravo::exporter::RenderMetrics(snapshot, took.count());

  if (textfile.empty()) {
    // The exposition format ends its lines in "\n" alone, on every host.
    platform::SetStandardOutputBinary();
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
  }
  if (!dravo::exporter::WriteFileAtomically(textfile, text)) {
    std::fprintf(stderr, "dravo-exporter: cannot write %s\n", textfile.c_str());
    return 1;
  }
  return 0;
}
