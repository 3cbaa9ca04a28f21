// The Prometheus text exposition format: metric families with their HELP and TYPE lines, and
// samples with escaped label values.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravo::exporter {

using Labels = std::vector<std::pair<std::string_view, std::string>>;

class Exposition {
 public:
  // Starts a family; its samples must follow before the next family starts.
  void Family(std::string_view name, std::string_view type, std::string_view help);
  void Sample(std::string_view name, const Labels& labels, double value);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Escapes a label value: backslash, double quote and line feed.
std::string EscapeLabelValue(std::string_view value);

}  // namespace dravo::exporter
