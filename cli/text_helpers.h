// Small text and identifier helpers shared by the parser, the rule checks and the handlers.
// Splitters and readers return their result in a buffer of their own that the next call of the same
// helper overwrites; callers copy what they keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "cli/status_codes.h"

// A field of a grammar row, a rule or an argument: 63 characters and the terminator.
inline constexpr std::size_t kFieldSize = 64;
// A whole argument, a remainder or a value: 127 characters and the terminator.
inline constexpr std::size_t kTextSize = 128;

// Copies as much of `text` as the target holds with its terminator (callers check lengths first
// where a cut would change the meaning).
void copy_text(std::span<char> target, std::string_view text);
// Copies the characters before the first `separator` into `token` (truncated to 63, zeroed first)
// and returns the text after the separator, or "" when there is none.
const char* split_token(const char* text, std::span<char, kFieldSize> token, char separator);
// The number of characters before the first `separator` (the whole length when there is none):
// callers that interpret a field check it against kFieldSize before splitting.
std::size_t field_length(const char* text, char separator);
// Up to `length` characters from `start` (-1: to the end), at most 127.
const char* sub_string(const char* text, std::size_t start, int length);

bool is_number(const char* text);
// Reads a text of decimal digits only; a value beyond 32 bits saturates at 0xFFFFFFFF, so range
// checks stay correct for any number of digits. False for an empty text or any other character.
bool parse_decimal(std::string_view text, std::uint32_t& value);
void to_lower(char* text);
void trim_spaces(char* text);

// The value of the first `name=value|` entry whose lower-cased name equals `name`; "" when none.
const char* get_param_value(const char* paramList, const char* name);
// True when `paramList` holds an entry of that name (the value may be empty).
bool has_param(const char* paramList, const char* name);

// Copies exactly n characters (as many as the target holds) and a terminator.
void copy_fixed(std::span<char> target, const char* source, std::size_t n);
// Two upper-case hexadecimal digits per byte and a terminator, as far as the target holds.
void bytes_to_hex(std::span<const std::uint8_t> bytes, std::span<char> target);
// The value of two hexadecimal digits, or -1 when either is not one.
int hex_byte_value(char high, char low);

// "e-s" with one or more digits on each side: the two numbers (each saturating at 0xFFFFFFFF).
bool split_composite_id(const char* text, std::uint32_t& enclosure, std::uint32_t& slot);
// "e-s" as above: the id with e in the upper and s in the lower 16 bits (numbers not
// range-checked).
bool parse_composite_id(const char* text, std::uint32_t& id);
// Without validation: "e-s" as above; a text without "-" is the whole 32-bit value.
std::uint32_t composite_id_from_text(const char* text);
// "%d-%d" of the upper and lower 16 bits.
void format_composite_id(std::uint32_t id, std::span<char> target);
// Converts each element of a comma-separated list. More elements than `ids` holds:
// fe::kWrongDiskCountForRaid with the first ids.size() stored.
StatusCode parse_pd_list(const char* text, std::span<std::uint32_t> ids, std::size_t& count);
// The position of the id given as text among `ids`, or fe::kPhysicalDiskNotInList.
StatusCode find_pd_index(const char* idText, std::span<const std::uint32_t> ids,
                         std::size_t& index);

// Stable insertion sorts.
void sort_u32_ascending(std::span<std::uint32_t> values);
// Writes 0..keys.size()-1 into `order`, ordered by ascending key (equal keys keep their order);
// the display sorts of disks by CompositePdId and of virtual disks by array id are built on it.
void sort_indices_ascending(std::span<const std::uint32_t> keys, std::span<std::uint8_t> order);

// Walks a text field by field ("a|b|c|", "x,y"): fields are views into the text, which the caller
// keeps alive. A separator at the very end closes the last field and starts no empty one.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view text) : rest_(text) {}
  bool done() const { return rest_.empty(); }
  std::string_view rest() const { return rest_; }
  std::string_view next(char separator);

 private:
  std::string_view rest_;
};
