#include "emulator/state_file.h"

#include <charconv>
#include <memory>
#include <utility>
#include <vector>

#include "emulator/record_traits.h"

namespace emu {
namespace {

// The version number follows directly, so the trailing space is part of the match.
constexpr std::string_view kMagic = "dravo-emu state ";
constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHex(std::string& out, std::uint64_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += kHexDigits[(value >> shift) & 0xF];
}

// ---- writing ----

class TextWriter {
 public:
  explicit TextWriter(std::string& out, int depth = 0) : out_(out), depth_(depth) {}

  template <class T>
  void operator()(std::string_view key, const T& value) {
    // A list has no line of its own: its key is repeated for each element. An empty list therefore
    // writes nothing, and the reader turns the absent key back into an empty list.
    if constexpr (RecordList<T>) {
      for (const auto& item : value) WriteRecord(key, item);
    } else if constexpr (Record<T>) {
      WriteRecord(key, value);
    } else if constexpr (std::is_same_v<T, std::vector<Bytes>>) {
      for (const auto& item : value) Line(key, HexText(item));
    } else {
      Line(key, ValueText(value));
    }
  }

 private:
  template <class R>
  void WriteRecord(std::string_view key, const R& record) {
    Indent();
    out_.append(key).append(" {\n");
    // The inner writer appends to the same string, one level deeper. The depth affects only the
    // indentation, which the reader trims away; the braces carry the structure.
    TextWriter inner(out_, depth_ + 1);
    R::Fields(inner, record);
    Indent();
    out_ += "}\n";
  }

  void Line(std::string_view key, const std::string& value) {
    Indent();
    out_.append(key).append(" ").append(value).append("\n");
  }

  void Indent() { out_.append(static_cast<std::size_t>(depth_) * 2, ' '); }

  static std::string HexText(const Bytes& bytes) {
    // A key with nothing after it is refused on reading, so an empty value needs a visible mark.
    // Empty integer lists use the same one.
    if (bytes.empty()) return "-";
    std::string text;
    for (std::uint8_t b : bytes) AppendHex(text, b, 2);
    return text;
  }

  template <class T>
  static std::string ValueText(const T& value) {
    // The order of the branches decides the form: bool comes before the integers, to be written as
    // a word, and Bytes before the integer lists, to be written as one run of hex digits.
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "true" : "false";
    } else if constexpr (IntegerField<T>) {
      return std::to_string(value);
    } else if constexpr (EnumField<T>) {
      return std::string(EnumToName(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
      return Quoted(value);
    } else if constexpr (std::is_same_v<T, Bytes>) {
      return HexText(value);
    } else {
      static_assert(IntegerList<T>);
      if (value.empty()) return "-";
      std::string text;
      for (const auto& item : value) {
        if (!text.empty()) text += ' ';
        text += std::to_string(item);
      }
      return text;
    }
  }

  static std::string Quoted(const std::string& value) {
    std::string text = "\"";
    for (const char ch : value) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == '"' || c == '\\') {
        text += '\\';
        text += static_cast<char>(c);
      } else if (c < 0x20 || c >= 0x7F) {
        text += "\\x";
        AppendHex(text, c, 2);
      } else {
        text += static_cast<char>(c);
      }
    }
    return text + "\"";
  }

  std::string& out_;
  int depth_;
};

// ---- reading ----

// The file parsed into lines before the fields are bound: one node per record.
struct TextNode {
  // `value` points into the text being parsed, while `key` is a copy. `child` is set only for a
  // record. `used` is set when a field claims the entry, and Finish refuses those left over.
  struct Entry {
    std::string key;
    std::string_view value;
    std::unique_ptr<TextNode> child;
    int line = 0;
    bool used = false;
  };
  std::vector<Entry> entries;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string LineError(int line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

// Records of a state nest three deep; a file that nests deeper is not one of ours, and is
// refused before its depth can exhaust the stack.
constexpr int kMaxRecordDepth = 8;

// Builds the node tree from `lines` (one per element), starting at `*next`; `depth` counts the
// records open around `node`.
bool BuildNode(const std::vector<std::string_view>& lines, std::size_t* next, TextNode* node,
               int depth, std::string* error) {
  // `*next` is shared by all levels: a nested call consumes the lines of its record up to the
  // closing brace, and the caller goes on after it.
  const bool nested = depth > 0;
  while (*next < lines.size()) {
    const int number = static_cast<int>(*next) + 1;
    std::string_view line = Trim(lines[(*next)++]);
    if (line.empty()) continue;
    if (line == "}") {
      if (nested) return true;
      *error = LineError(number, "unexpected '}'");
      return false;
    }
    // The line is already trimmed, so something other than a blank follows this space and the
    // value is never empty.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
      *error = LineError(number, "a key without a value");
      return false;
    }
    TextNode::Entry entry;
    entry.key = std::string(line.substr(0, space));
    entry.value = Trim(line.substr(space + 1));
    entry.line = number;
    // Only a bare brace opens a record. A string that holds one is written in quotes and so cannot
    // be mistaken for it.
    if (entry.value == "{") {
      // The top level has depth 0, so eight records may be open at once and a ninth is refused.
      if (depth == kMaxRecordDepth) {
        *error = LineError(number, "records nested too deep");
        return false;
      }
      entry.child = std::make_unique<TextNode>();
      if (!BuildNode(lines, next, entry.child.get(), depth + 1, error)) return false;
    }
    node->entries.push_back(std::move(entry));
  }
  // The lines ran out. That is the normal end at the top level, but inside a record it means that
  // the brace is missing.
  if (nested) *error = "a record without its closing '}'";
  return !nested;
}

// The whole text must be a decimal number that fits T: "12x", "+5" and, for an 8-bit field, "256"
// all fail.
template <class T>
bool ParseInteger(std::string_view text, T* value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes two digits per byte in either case, so "50a1" gives 0x50 and 0xA1. An odd number of digits
// is refused.
bool ParseHexBytes(std::string_view text, Bytes* bytes) {
  bytes->clear();
  if (text == "-") return true;
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return true;
}

bool ParseQuoted(std::string_view text, std::string* value) {
  // The size test matters for a lone quote, which would otherwise pass as both the opening and the
  // closing one.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
  text = text.substr(1, text.size() - 2);
  value->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') return false;
    if (text[i] != '\\') {
      *value += text[i];
      continue;
    }
    // A backslash as the last character has nothing to escape. This also catches a text whose
    // closing quote was itself escaped.
    if (++i == text.size()) return false;
    if (text[i] == '"' || text[i] == '\\') {
      *value += text[i];
    } else if (text[i] == 'x' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      *value += static_cast<char>(HexValue(text[i + 1]) << 4 | HexValue(text[i + 2]));
      // Moves to the second hex digit; the loop's own step then goes past it.
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

class TextReader {
 public:
  TextReader(TextNode& node, std::string* error) : node_(node), error_(error) {}

  template <class T>
  void operator()(std::string_view key, T& value) {
    if (!ok_) return;
    if constexpr (RecordList<T> || std::is_same_v<T, std::vector<Bytes>>) {
      // Takes all entries with this key, in file order. Clearing first means that a list absent
      // from the text ends up empty, whatever it held before.
      value.clear();
      for (auto& entry : node_.entries) {
        if (entry.key != key) continue;
        entry.used = true;
        typename T::value_type item{};
        if (!ReadItem(entry, item)) return;
        value.push_back(std::move(item));
      }
    } else {
      // An absent key is no error: the field keeps the value it had. If a key is repeated for a
      // single field, the first entry is used and Finish reports the other as unknown.
      TextNode::Entry* entry = Find(key);
      if (entry != nullptr) ReadItem(*entry, value);
    }
  }

  // After the fields were bound: every line must have been one of them.
  bool Finish() {
    if (!ok_) return false;
    for (const auto& entry : node_.entries) {
      if (!entry.used) return Fail(entry, "unknown key \"" + entry.key + "\"");
    }
    return true;
  }

 private:
  TextNode::Entry* Find(std::string_view key) {
    for (auto& entry : node_.entries) {
      if (entry.key == key && !entry.used) {
        entry.used = true;
        return &entry;
      }
    }
    return nullptr;
  }

  bool Fail(const TextNode::Entry& entry, const std::string& what) {
    // Only the first error is kept, since later ones may just follow from it.
    if (ok_) *error_ = LineError(entry.line, what);
    ok_ = false;
    return false;
  }

  template <class T>
  bool ReadItem(TextNode::Entry& entry, T& value) {
    if constexpr (Record<T>) {
      if (!entry.child) return Fail(entry, "\"" + entry.key + "\" must be a record");
      TextReader inner(*entry.child, error_);
      T::Fields(inner, value);
      if (!inner.Finish()) ok_ = false;
      return ok_;
    } else {
      if (entry.child) return Fail(entry, "\"" + entry.key + "\" must be a value");
      if (!ParseValue(entry.value, &value))
        return Fail(entry, "bad value for \"" + entry.key + "\"");
      return true;
    }
  }

  template <class T>
  static bool ParseValue(std::string_view text, T* value) {
    if constexpr (std::is_same_v<T, bool>) {
      if (text != "true" && text != "false") return false;
      *value = text == "true";
      return true;
    } else if constexpr (IntegerField<T>) {
      return ParseInteger(text, value);
    } else if constexpr (EnumField<T>) {
      return EnumFromName(text, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return ParseQuoted(text, value);
    } else if constexpr (std::is_same_v<T, Bytes>) {
      return ParseHexBytes(text, value);
    } else {
      static_assert(IntegerList<T>);
      value->clear();
      if (text == "-") return true;
      while (!text.empty()) {
        // Without a further space, substr takes the rest as the last number. Trim skips repeated
        // blanks, so "3  7" reads as 3 and 7.
        const std::size_t space = text.find(' ');
        typename T::value_type item{};
        if (!ParseInteger(text.substr(0, space), &item)) return false;
        value->push_back(item);
        text = space == std::string_view::npos ? std::string_view() : Trim(text.substr(space));
      }
      return true;
    }
  }

  TextNode& node_;
  std::string* error_;
  bool ok_ = true;
};

// Blank lines are kept, so that an index plus one is the line number. A final line feed adds no
// empty line: "a\nb\n" gives two.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// "key value" with an unsigned decimal value.
bool HeaderField(std::string_view line, std::string_view key, std::uint64_t* value) {
  line = Trim(line);
  // The key must be followed by a space and at least one more character, so "instances 7" does not
  // match "instance".
  if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ')
    return false;
  return ParseInteger(line.substr(key.size() + 1), value);
}

}  // namespace

std::uint64_t StateFileChecksum(std::string_view content) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : content) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

std::string FormatStateFile(const State& state, const StateFileHeader& header) {
  std::string text;
  text.reserve(8192);
  text.append(kMagic).append(std::to_string(kStateFileVersion)).append("\n");
  text.append("instance ").append(std::to_string(header.instance)).append("\n");
  text.append("generation ").append(std::to_string(header.generation)).append("\n");
  TextWriter writer(text);
  State::Fields(writer, state);
  // The hash covers the text up to and including the line feed before the end line, so it must be
  // taken before "end " is appended. ParseStateFile cuts the content at the same place.
  const std::uint64_t hash = StateFileChecksum(text);
  text += "end ";
  AppendHex(text, hash, 16);
  text += '\n';
  return text;
}

// Looks at no more than the first kStateFileHeaderBytes, so the start of a file is enough. The
// checksum is not tested here, and on failure `*header` may be partly filled.
bool ParseStateFileHeader(std::string_view text, StateFileHeader* header) {
  const std::vector<std::string_view> lines = SplitLines(text.substr(0, kStateFileHeaderBytes));
  std::uint64_t version = 0;
  return lines.size() >= 3 && lines[0].substr(0, kMagic.size()) == kMagic &&
         ParseInteger(Trim(lines[0].substr(kMagic.size())), &version) &&
         version == kStateFileVersion && HeaderField(lines[1], "instance", &header->instance) &&
         HeaderField(lines[2], "generation", &header->generation);
}

// `*state` is untouched until header, checksum and structure have passed; if binding a field fails
// after that, it is left partly filled. Ranges and consistency are not judged here, only the form.
bool ParseStateFile(std::string_view text, State* state, StateFileHeader* header,
                    std::string* error) {
  if (!ParseStateFileHeader(text, header)) {
    *error = "not a state file of version " + std::to_string(kStateFileVersion);
    return false;
  }
  // The checksum line ends the file; anything short of it is a torn or foreign file.
  std::string_view body = text;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
  const std::size_t last = body.rfind('\n');
  if (last == std::string_view::npos) {
    *error = "the state file is incomplete";
    return false;
  }
  const std::string_view end_line = Trim(body.substr(last + 1));
  std::uint64_t hash = 0;
  // The end line is "end " plus the 16 digits that FormatStateFile writes, 20 characters in all.
  if (end_line.size() != 20 || end_line.substr(0, 4) != "end " ||
      std::from_chars(end_line.data() + 4, end_line.data() + 20, hash, 16).ec != std::errc()) {
    *error = "the state file is incomplete";
    return false;
  }
  const std::string_view content = text.substr(0, last + 1);
  if (StateFileChecksum(content) != hash) {
    *error = "the state file's checksum does not match";
    return false;
  }
  // The header lines stay in the list, so that the line numbers in errors count from the top of
  // the file.
  std::vector<std::string_view> lines = SplitLines(content);
  TextNode root;
  std::size_t next = 3;  // after the header lines
  if (!BuildNode(lines, &next, &root, 0, error)) return false;
  *state = State{};
  TextReader reader(root, error);
  State::Fields(reader, *state);
  return reader.Finish();
}

}  // namespace emu
