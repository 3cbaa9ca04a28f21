/*
 * Cuts argument and list text into fields and converts disk ids, numbers and hexadecimal bytes.
 * Splitting works on views into the caller's text through FieldCursor, and copy_text then puts the
 * piece into a bounded, terminated buffer. The `e-s` converters build on one digit reader that
 * saturates instead of wrapping. Three helpers return static buffers, so a result lasts until the
 * same helper runs again, and they are not for use from several threads at once.
 */
#include "cli/text_helpers.h"

#include <cstdio>
#include <cstring>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of the leading digits of `text` (saturating), and where they end.
std::uint32_t leading_decimal(std::string_view text, std::size_t& end) {
  std::uint64_t value = 0;
  end = 0;
  while (end < text.size() && is_digit(text[end])) {
    value = value * 10 + static_cast<std::uint64_t>(text[end] - '0');
    // Capping at 2^32 keeps the next step near 4.3e10, far inside 64 bits, so no number of digits
    // can wrap. The loop still consumes the remaining digits, which leaves `end` at the first
    // non-digit.
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu + 1ull;  // stays above every 32-bit value
    ++end;
  }
  return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

// Compares a name of a parameter list, lower-cased, with a wanted name.
bool equals_lowered(std::string_view name, std::string_view wanted) {
  // Only `name` is lowered, so `wanted` has to be given in lower case or it can never match.
  if (name.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != wanted[i]) return false;
  }
  return true;
}

// Finds the entry of `name` in a `name=value|` list; the value is returned as a view into the list.
bool lookup_param(const char* paramList, const char* name, std::string_view& value) {
  // The name ends at the first `=`, so a value may hold more of them: `Name=a=b|size=5|` gives
  // `a=b` for `name`. An entry without `=` matches with an empty value, and the first of several
  // equal names wins.
  FieldCursor entries(paramList);
  while (!entries.done()) {
    FieldCursor entry(entries.next('|'));
    if (equals_lowered(entry.next('='), name)) {
      value = entry.rest();
      return true;
    }
  }
  return false;
}

}  // namespace

void copy_text(std::span<char> target, std::string_view text) {
  // Without this return, size() - 1 would wrap around for an empty target.
  if (target.empty()) return;
  const std::size_t n = text.size() < target.size() - 1 ? text.size() : target.size() - 1;
  if (n > 0) std::memmove(target.data(), text.data(), n);  // an empty view may have no data
  target[n] = '\0';
}

// `token` must not overlap `text`, because it is zeroed before the text is read. `text` may be the
// remainder of the previous call: the token is copied out first, and copy_text moves overlapping
// bytes correctly.
const char* split_token(const char* text, std::span<char, kFieldSize> token, char separator) {
  static char remainder[kTextSize];
  std::memset(token.data(), 0, token.size());
  const std::string_view whole = text;
  const std::size_t at = whole.find(separator);
  copy_text(token, whole.substr(0, at));
  copy_text(remainder, at == std::string_view::npos ? std::string_view() : whole.substr(at + 1));
  return remainder;
}

std::size_t field_length(const char* text, char separator) {
  const std::string_view whole = text;
  const std::size_t at = whole.find(separator);
  return at == std::string_view::npos ? whole.size() : at;
}

const char* sub_string(const char* text, std::size_t start, int length) {
  static char result[kTextSize];
  const std::string_view whole = text;
  // substr throws when the start lies beyond the end, so such a start yields an empty text here.
  // With `pdisk1-2`, start 5 and length -1 the result is `1-2`.
  const std::string_view part = start >= whole.size() ? std::string_view()
                                : length < 0
                                    ? whole.substr(start)
                                    : whole.substr(start, static_cast<std::size_t>(length));
  copy_text(result, part);
  return result;
}

bool is_number(const char* text) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text) {
    if (!is_digit(*text)) return false;
  }
  return true;
}

// `value` is written even when the result is false: `12a` stores 12 and fails because the digits
// end before the text does.
bool parse_decimal(std::string_view text, std::uint32_t& value) {
  std::size_t end = 0;
  value = leading_decimal(text, end);
  return !text.empty() && end == text.size();
}

void to_lower(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

// The end is trimmed first, so a text of spaces only has length 0 before the front is scanned. For
// two spaces, `ab` and one space, length becomes 4 and first 2, and two characters move down. Tabs
// stay.
void trim_spaces(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') --length;
  std::size_t first = 0;
  while (first < length && text[first] == ' ') ++first;
  std::memmove(text, text + first, length - first);
  text[length - first] = '\0';
}

// An absent name and an empty value both give ""; has_param tells them apart.
const char* get_param_value(const char* paramList, const char* name) {
  static char value[kTextSize];
  std::string_view found;
  copy_text(value, lookup_param(paramList, name, found) ? found : std::string_view());
  return value;
}

bool has_param(const char* paramList, const char* name) {
  std::string_view found;
  return lookup_param(paramList, name, found);
}

// Copies by count and does not stop at a terminator, so `source` must have n readable bytes (or as
// many as the target takes) and must not overlap the target.
void copy_fixed(std::span<char> target, const char* source, std::size_t n) {
  if (target.empty()) return;
  if (n > target.size() - 1) n = target.size() - 1;
  std::memcpy(target.data(), source, n);
  target[n] = '\0';
}

void bytes_to_hex(std::span<const std::uint8_t> bytes, std::span<char> target) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (target.empty()) return;
  std::size_t out = 0;
  for (const std::uint8_t byte : bytes) {
    // Room is needed for both digits and the terminator, so a byte is never half written: a target
    // of 4 takes one byte, a target of 5 takes two.
    if (out + 2 >= target.size()) break;
    target[out++] = kDigits[byte >> 4];
    target[out++] = kDigits[byte & 0x0F];
  }
  target[out] = '\0';
}

int hex_byte_value(char high, char low) {
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  const int h = digit(high);
  const int l = digit(low);
  return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// The split is at the first dash, so `1-2-3` fails on the slot text `2-3`. `slot` is left
// untouched when the enclosure already fails.
bool split_composite_id(const char* text, std::uint32_t& enclosure, std::uint32_t& slot) {
  const std::string_view whole = text;
  const std::size_t dash = whole.find('-');
  return dash != std::string_view::npos && parse_decimal(whole.substr(0, dash), enclosure) &&
         parse_decimal(whole.substr(dash + 1), slot);
}

bool parse_composite_id(const char* text, std::uint32_t& id) {
  std::uint32_t enclosure = 0;
  std::uint32_t slot = 0;
  if (!split_composite_id(text, enclosure, slot)) return false;
  // `1-5` becomes 0x00010005. The mask keeps a large slot from spilling into the enclosure half;
  // `id` is written only when the text parsed.
  id = (enclosure << 16) | (slot & 0xFFFFu);
  return true;
}

// Reads whatever digits lead each part, so `abc` gives 0, and `65541` gives the same id as `1-5`.
std::uint32_t composite_id_from_text(const char* text) {
  const std::string_view whole = text;
  std::size_t end = 0;
  const std::uint32_t first = leading_decimal(whole, end);
  const std::size_t dash = whole.find('-');
  if (dash == std::string_view::npos) return first;
  const std::uint32_t second = leading_decimal(whole.substr(dash + 1), end);
  return (first << 16) | (second & 0xFFFFu);
}

void format_composite_id(std::uint32_t id, std::span<char> target) {
  std::snprintf(target.data(), target.size(), "%d-%d", static_cast<int>(id >> 16),
                static_cast<int>(id & 0xFFFFu));
}

StatusCode parse_pd_list(const char* text, std::span<std::uint32_t> ids, std::size_t& count) {
  count = 0;
  FieldCursor elements(text);
  while (!elements.done()) {
    char element[kTextSize];
    // The copy supplies the terminator that the conversion needs, since a view into the list runs
    // on past the comma. An empty element between two commas is stored as id 0, and duplicates are
    // kept.
    copy_text(element, elements.next(','));
    if (count == ids.size()) return fe::kWrongDiskCountForRaid;
    ids[count++] = composite_id_from_text(element);
  }
  return fe::kSuccess;
}

StatusCode find_pd_index(const char* idText, std::span<const std::uint32_t> ids,
                         std::size_t& index) {
  // The comparison is between numbers, so `01-5` finds `1-5`. `index` is left unchanged when
  // nothing matches.
  const std::uint32_t wanted = composite_id_from_text(idText);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == wanted) {
      index = i;
      return fe::kSuccess;
    }
  }
  return fe::kPhysicalDiskNotInList;
}

void sort_u32_ascending(std::span<std::uint32_t> values) {
  for (std::size_t i = 1; i < values.size(); ++i) {
    const std::uint32_t moving = values[i];
    std::size_t j = i;
    // The strict comparison stops at an equal value, which is what keeps the sort stable.
    for (; j > 0 && values[j - 1] > moving; --j) values[j] = values[j - 1];
    values[j] = moving;
  }
}

void sort_indices_ascending(std::span<const std::uint32_t> keys, std::span<std::uint8_t> order) {
  const std::size_t n = keys.size() < order.size() ? keys.size() : order.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Positions are stored in one byte, so at most 256 keys can be ordered. Keys 30, 10, 20 give
    // the order 1, 2, 0; the keys themselves do not move.
    const auto moving = static_cast<std::uint8_t>(i);
    std::size_t j = i;
    for (; j > 0 && keys[order[j - 1]] > keys[moving]; --j) order[j] = order[j - 1];
    order[j] = moving;
  }
}

std::string_view FieldCursor::next(char separator) {
  const std::size_t at = rest_.find(separator);
  const std::string_view field = rest_.substr(0, at);
  // `a|b|` yields `a`, then `b`, and is then done. An empty field in front of or between
  // separators is still returned, so loops test done() and not the field.
  rest_ = at == std::string_view::npos ? std::string_view() : rest_.substr(at + 1);
  return field;
}
