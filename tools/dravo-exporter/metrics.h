// Turns one scrape's snapshot into the metrics we export.
#pragma once

#include <string>

#include "tools/dravo-exporter/snapshot.h"

namespace dravo::exporter {

// The whole exposition text of one scrape; `scrapeSeconds` is how long reading took.
std::string RenderMetrics(const Snapshot& snapshot, double scrapeSeconds);

}  // namespace dravo::exporter
