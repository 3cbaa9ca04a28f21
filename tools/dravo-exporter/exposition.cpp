#include "tools/dravo-exporter/exposition.h"

#include <charconv>

namespace dravo::exporter {

std::string EscapeLabelValue(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (const char c : value) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '"') {
      escaped += "\\\"";
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

void Exposition::Family(std::string_view name, std::string_view type, std::string_view help) {
  text_.append("# HELP ").append(name).append(" ").append(help).append("\n");
  text_.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

void Exposition::Sample(std::string_view name, const Labels& labels, double value) {
  text_.append(name);
  if (!labels.empty()) {
    text_ += '{';
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (i > 0) text_ += ',';
      text_.append(labels[i].first).append("=\"").append(EscapeLabelValue(labels[i].second));
      text_ += '"';
    }
    text_ += '}';
  }
  // The shortest text that reads back as the same double: 0.4, not 0.40000000000000002.
  char number[32];
  const auto written = std::to_chars(number, number + sizeof number, value);
  text_ += ' ';
  text_.append(number, written.ptr);
  text_ += '\n';
}

}  // namespace dravo::exporter
