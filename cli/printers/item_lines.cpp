#include "cli/printers/item_lines.h"

#include <cstdio>
#include <cstring>

#include "cli/printers/print_support.h"

namespace {

const char* word_of(std::span<const Word> words, std::uint32_t code) {
  for (const Word& word : words) {
    if (word.code == code) return word.text;
  }
  return "Unknown";
}

void print_line(const PrintedLine& line, const ResultItem& item) {
  switch (line.field) {
    case LineField::kNumber:
      std::printf("%s%d%s\n", line.label, number_of(item), line.unit);
      return;
    case LineField::kWord:
      std::printf("%s%s%s\n", line.label, word_of(line.words, item_number(item)), line.unit);
      return;
    case LineField::kText:
      break;
  }
  const char* text = text_of(item);
  const bool bare = line.bare != nullptr && std::strcmp(text, line.bare) == 0;
  std::printf("%s%s%s\n", line.label, text, bare ? "" : line.unit);
}

}  // namespace

void print_item(PropertyTable table, const ResultItem& item) {
  const PropertyRow* row = property_with_id(table, item.propertyId);
  if (row != nullptr && row->line.label != nullptr) print_line(row->line, item);
}

void print_item_line(PropertyTable table, ResultItem& item) {
  if (item.shown == 0) return;
  item.shown = 0;
  print_item(table, item);
}
