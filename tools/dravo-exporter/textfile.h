// Writes the metrics file that node_exporter's textfile collector reads: a complete new file
// renamed over the old one, so that a scrape never sees half of it.
#pragma once

#include <string>
#include <string_view>

namespace dravo::exporter {

// Returns false (and leaves the old file as it was) when the file cannot be written.
bool WriteFileAtomically(const std::string& path, std::string_view text);

}  // namespace dravo::exporter
