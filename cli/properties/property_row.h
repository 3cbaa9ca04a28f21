// One row of a property registry: everything the program knows about one property of an object
// kind. The parser finds the row by its name (names, `property==value` filters, -display lists),
// the printers by its id (the line an item prints), and the handlers' fill rows take the group of
// the items they add from it.
#pragma once

#include <cstdint>
#include <span>

// Groups as the rows name them; a group row carries its group id as its property id.
inline constexpr std::uint8_t kGroupAsset = 201;
inline constexpr std::uint8_t kGroupBattery = 202;
inline constexpr std::uint8_t kGroupCapability = 203;
inline constexpr std::uint8_t kGroupOperational = 204;
inline constexpr std::uint8_t kGroupPort = 205;
inline constexpr std::uint8_t kGroupElements = 206;
inline constexpr std::uint8_t kNoGroup = 255;

// Group codes of result items and printers: the group ids 201..206 in order.
inline constexpr std::uint8_t kGroupCodeAsset = 0;
inline constexpr std::uint8_t kGroupCodeBattery = 1;
inline constexpr std::uint8_t kGroupCodeCapability = 2;
inline constexpr std::uint8_t kGroupCodeOperational = 3;
inline constexpr std::uint8_t kGroupCodePort = 4;
inline constexpr std::uint8_t kGroupCodeElements = 5;
inline constexpr std::uint8_t kNotAGroup = 255;

// The type of a row says which filter values it takes: a number row only decimal digits. It is not
// the kind of the item (the printed line's field says that).
inline constexpr std::uint8_t kPropertyTypeUnspecified = 0;
inline constexpr std::uint8_t kPropertyTypeNumber = 1;
inline constexpr std::uint8_t kPropertyTypeText = 2;

// Short names of the types for the registries' rows.
namespace row_types {
inline constexpr std::uint8_t kAny = kPropertyTypeUnspecified;
inline constexpr std::uint8_t kNum = kPropertyTypeNumber;
inline constexpr std::uint8_t kText = kPropertyTypeText;
}  // namespace row_types

// A number code and the word printed for it.
struct Word {
  std::uint32_t code;
  const char* text;
};

enum class LineField : std::uint8_t {
  kText,    // "%s": the item's text
  kNumber,  // "%d": the item's number
  kWord,    // "%s": the word of the item's number ("Unknown" for a code without one)
};

// The line an item prints: the label with its padding, the value, the unit after it. The unit is
// left off when the text is `bare` (a value the controller could not give has no unit).
struct PrintedLine {
  const char* label = nullptr;  // null: the item prints nothing
  LineField field = LineField::kText;
  const char* unit = "";
  const char* bare = nullptr;
  std::span<const Word> words = {};
};

struct PropertyRow {
  std::uint8_t propertyId;
  const char* name;  // null: an item that prints but cannot be named
  std::uint8_t group;
  std::uint8_t type;
  const char* rule;  // the rule language of the parameter checks; "" accepts every value
  PrintedLine line;
};

constexpr PrintedLine text_line(const char* label, const char* unit = "") {
  return {label, LineField::kText, unit, nullptr, {}};
}
// A text that reads "Unknown" when the controller could not give the value, printed without unit.
constexpr PrintedLine measure_line(const char* label, const char* unit) {
  return {label, LineField::kText, unit, "Unknown", {}};
}
constexpr PrintedLine number_line(const char* label, const char* unit = "") {
  return {label, LineField::kNumber, unit, nullptr, {}};
}
constexpr PrintedLine word_line(const char* label, std::span<const Word> words) {
  return {label, LineField::kWord, "", nullptr, words};
}
constexpr PrintedLine kNoLine = {};

// A row that names a whole group.
constexpr PropertyRow group_row(const char* name, std::uint8_t group) {
  return {group, name, group, kPropertyTypeUnspecified, "", kNoLine};
}
// An item id of a format routine that has a line but no name.
constexpr PropertyRow printed_only(std::uint8_t propertyId, PrintedLine line) {
  return {propertyId, nullptr, kNoGroup, kPropertyTypeUnspecified, "", line};
}
