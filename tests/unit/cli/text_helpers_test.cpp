/*
 * Checks the small text helpers of the command line against tables of cases and hand-worked
 * values: splitting and cutting text, numbers and composite ids, hex digits, parameter and disk
 * lists, stable sorts and the field cursor. The tests share no state, so they can run in any
 * order. Several helpers write into a caller's array without being passed its size, so small or
 * pre-filled buffers are used to show where writing stops and that the terminator is set.
 */
#include "cli/text_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(SplitToken, FirstSeparatorSplits) {
  struct Case {
    const char* text;
    char separator;
    const char* token;
    const char* rest;
  };
  const Case cases[] = {
      {"OPT1|CTLR|PROPS|", '|', "OPT1", "CTLR|PROPS|"},
      {"2", '|', "2", ""},
      {"||x", '|', "", "|x"},
      {"name=a=b", '=', "name", "a=b"},
      {"", '|', "", ""},
  };
  for (const Case& c : cases) {
    char token[kFieldSize];
    // With no NUL left in the buffer, the empty-token cases pass just when split_token writes the
    // terminator itself.
    std::memset(token, 'x', sizeof token);
    // The rest keeps its later separators: "OPT1|CTLR|PROPS|" leaves "CTLR|PROPS|". Without a
    // separator the whole text is the token and the rest is empty.
    const std::string rest = split_token(c.text, token, c.separator);
    EXPECT_STREQ(token, c.token) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST(SplitToken, LongTokenIsCutToTheField) {
  const std::string text = std::string(100, 'a') + "|rest";
  char token[kFieldSize];
  // The rest starts after the separator and not after the cut, so the characters that do not fit
  // the token are dropped.
  EXPECT_STREQ(split_token(text.c_str(), token, '|'), "rest");
  EXPECT_EQ(std::strlen(token), kFieldSize - 1);
  // field_length gives the uncut length, which lets a caller notice that a field will not fit.
  // Without a separator it counts to the end of the text.
  EXPECT_EQ(field_length(text.c_str(), '|'), 100u);
  EXPECT_EQ(field_length("abc", '|'), 3u);
}

TEST(SubString, StartAndLength) {
  EXPECT_STREQ(sub_string("abcdef", 2, 3), "cde");
  // A length of -1 takes everything from the start index on; a length past the end is clipped, and
  // a start past the end gives an empty text.
  EXPECT_STREQ(sub_string("abcdef", 2, -1), "cdef");
  EXPECT_STREQ(sub_string("abcdef", 4, 10), "ef");
  EXPECT_STREQ(sub_string("abc", 5, 1), "");
}

TEST(Numbers, DigitsOnly) {
  EXPECT_TRUE(is_number("0"));
  EXPECT_TRUE(is_number("0012"));
  EXPECT_FALSE(is_number(""));
  EXPECT_FALSE(is_number("1a"));
  EXPECT_FALSE(is_number("-1"));
  EXPECT_FALSE(is_number(" 1"));
  std::uint32_t value = 0;
  EXPECT_TRUE(parse_decimal("4294967295", value));
  EXPECT_EQ(value, 4294967295u);
  // Too many digits still count as success, so a true result does not mean that the value is
  // exact.
  EXPECT_TRUE(parse_decimal("99999999999999999999999", value));
  EXPECT_EQ(value, 0xFFFFFFFFu) << "saturates instead of wrapping";
  EXPECT_FALSE(parse_decimal("12x", value));
  EXPECT_FALSE(parse_decimal("", value));
}

TEST(TextInPlace, LowerAndTrim) {
  char text[] = "AbC-Z_09";
  to_lower(text);
  EXPECT_STREQ(text, "abc-z_09");
  struct Case {
    const char* in;
    const char* out;
  };
  // Blanks inside the text stay, and a tab is not a blank here: "\tx " loses just its last
  // character.
  for (const Case& c : {Case{"  a b  ", "a b"}, Case{"a", "a"}, Case{"   ", ""}, Case{"", ""},
                        Case{"\tx ", "\tx"}}) {
    char buffer[16];
    std::strcpy(buffer, c.in);
    trim_spaces(buffer);
    EXPECT_STREQ(buffer, c.out) << '"' << c.in << '"';
  }
}

TEST(ParamList, ValuesByName) {
  const char* list = "raid=5|vdname=|File=C:\\X|";
  EXPECT_STREQ(get_param_value(list, "raid"), "5");
  EXPECT_STREQ(get_param_value(list, "vdname"), "");
  // An absent name and an empty value both give "", so has_param is needed to tell them apart.
  EXPECT_STREQ(get_param_value(list, "pdlist"), "");
  EXPECT_STREQ(get_param_value(list, "file"), "C:\\X") << "entry names compare lower-cased";
  // The whole name has to match; a prefix of "raid" finds nothing.
  EXPECT_STREQ(get_param_value(list, "rai"), "");
  EXPECT_TRUE(has_param(list, "vdname"));
  EXPECT_FALSE(has_param(list, "pdlist"));
  EXPECT_FALSE(has_param("", "raid"));
}

TEST(Bytes, FixedCopyAndHex) {
  char target[8];
  copy_fixed(target, "ABCDEFGH", 4);
  EXPECT_STREQ(target, "ABCD");
  copy_fixed(target, "ABCDEFGHIJ", 10);
  EXPECT_STREQ(target, "ABCDEFG") << "never past the target";

  const std::uint8_t bytes[] = {0x12, 0xAB, 0x00, 0xFF};
  // Two digits for each of the four bytes and the NUL make 9.
  char hex[9];
  bytes_to_hex(bytes, hex);
  EXPECT_STREQ(hex, "12AB00FF");
  // Room for 2 * 2 digits and the NUL: the output stops after two whole bytes.
  char small[5];
  bytes_to_hex(bytes, small);
  EXPECT_STREQ(small, "12AB");

  struct Case {
    char high;
    char low;
    int value;
  };
  // Either case of a digit is taken: 'f','F' is 15 * 16 + 15 = 255. The result is an int so that
  // -1 stays apart from the values 0 to 255.
  for (const Case& c : {Case{'f', 'F', 255}, Case{'0', '0', 0}, Case{'1', 'a', 26},
                        Case{'g', '0', -1}, Case{'0', 'G', -1}, Case{'0', '\0', -1}}) {
    EXPECT_EQ(hex_byte_value(c.high, c.low), c.value) << c.high << c.low;
  }
}

TEST(CompositeId, ParseAndFormat) {
  struct Case {
    const char* text;
    bool accepted;
    std::uint32_t id;
  };
  // The first number goes to the upper 16 bits and the second to the lower 16. Signs, blanks, a
  // missing half and a third part are refused.
  const Case cases[] = {
      {"0-1", true, 0x00000001},
      {"12-345", true, (12u << 16) | 345},
      {"1-3", true, 0x00010003},
      {"1", false, 0},
      {"1-", false, 0},
      {"-1", false, 0},
      {"1-a", false, 0},
      {"1 -2", false, 0},
      {"1-2-3", false, 0},
      {"+1-2", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t id = 0;
    EXPECT_EQ(parse_composite_id(c.text, id), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(id, c.id) << c.text;
    }
  }
  char text[16];
  format_composite_id(0x00010003, text);
  EXPECT_STREQ(text, "1-3");
  format_composite_id(0xFFFF0000, text);
  EXPECT_STREQ(text, "65535-0");
  EXPECT_EQ(composite_id_from_text("1-3"), 0x00010003u);
  // 65539 is 0x00010003, so both spellings name the same id.
  EXPECT_EQ(composite_id_from_text("65539"), 65539u) << "without '-' the text is the whole id";
}

TEST(PdList, ParseAndFind) {
  std::uint32_t ids[8];
  std::size_t count = 0;
  EXPECT_EQ(parse_pd_list("0-1,1-2,0-0", ids, count), fe::kSuccess);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(ids[0], 0x00000001u);
  EXPECT_EQ(ids[1], 0x00010002u);
  EXPECT_EQ(ids[2], 0x00000000u);

  std::uint32_t two[2];
  EXPECT_EQ(parse_pd_list("0-1,0-2,0-3", two, count), fe::kWrongDiskCountForRaid);
  EXPECT_EQ(count, 2u) << "only what fits is stored";

  // 99 is no index of the list, so the check below shows that the search stored its result.
  std::size_t index = 99;
  EXPECT_EQ(find_pd_index("1-2", std::span(ids, 3), index), fe::kSuccess);
  EXPECT_EQ(index, 1u);
  // 65538 is 0x00010002, the same disk as "1-2".
  EXPECT_EQ(find_pd_index("65538", std::span(ids, 3), index), fe::kSuccess) << "the id as %d";
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(find_pd_index("0-7", std::span(ids, 3), index), fe::kPhysicalDiskNotInList);
}

TEST(Sorts, StableAscending) {
  std::uint32_t values[] = {5, 1, 4, 1, 0};
  sort_u32_ascending(values);
  EXPECT_EQ(std::vector<std::uint32_t>(values, values + 5),
            (std::vector<std::uint32_t>{0, 1, 1, 4, 5}));

  // Key 1 stands at index 3 and key 2 at index 1; the two equal keys follow as 0 and then 2.
  const std::uint32_t keys[] = {0x00010000, 0x00000002, 0x00010000, 0x00000001};
  std::uint8_t order[4];
  sort_indices_ascending(keys, order);
  EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{3, 1, 0, 2}))
      << "equal keys keep their order";
}

TEST(FieldCursor, WalksFields) {
  // An empty field between separators is kept, but a separator at the very end opens no further
  // field.
  FieldCursor cursor("a||b|");
  std::vector<std::string> fields;
  while (!cursor.done()) fields.emplace_back(cursor.next('|'));
  EXPECT_EQ(fields, (std::vector<std::string>{"a", "", "b"}));
  FieldCursor open("x=1|y");
  EXPECT_EQ(open.next('|'), "x=1");
  EXPECT_EQ(open.next('|'), "y");
  EXPECT_TRUE(open.done());
}

}  // namespace
