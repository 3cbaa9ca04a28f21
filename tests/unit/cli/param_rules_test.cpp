/*
 * Runs check_rule over a table of values and rule texts, then pins a few rows of gParamTable by
 * index. The first field of a rule picks the kind of check and the fields after it are the
 * operands. A check that passes may also rewrite the value in place, so the cases compare both the
 * status and the text left behind.
 */
#include "cli/param_rules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct RuleCase {
  const char* value;
  const char* rule;
  StatusCode code;
  const char* stored;  // the value after the check when it passed
};

TEST(CheckRule, EveryKind) {
  // In an EV rule only the texts match: "EV|auto=1|manual=0|" turns Auto into 1 but refuses a
  // typed 1. REV likewise yields 255 for none and refuses a typed 255, which lies outside 0-7,
  // while its empty range lets 12 through. Both halves of an FCID id must fit 16 bits, so
  // 65535-65535 passes and 65536-1 does not. Too long a text under L has its own status, but an
  // empty one counts as a bad value.
  const RuleCase cases[] = {
      // empty rule: everything, unchanged
      {"Any Text", "", fe::kSuccess, "Any Text"},
      {"", "", fe::kSuccess, ""},
      // V: words, compared after lower-casing
      {"5", "V|1|5|", fe::kSuccess, "5"},
      {"3", "V|1|5|", fe::kInvalidParameterValue, nullptr},
      {"05", "V|1|5|", fe::kInvalidParameterValue, nullptr},
      {"YES", "V|yes|no|", fe::kSuccess, "yes"},
      {"", "V|yes|no|", fe::kInvalidParameterValue, nullptr},
      {"fully charged", "V|low|fully charged|", fe::kSuccess, "fully charged"},
      // R: digits within lo-hi
      {"2", "R|2-255|", fe::kSuccess, "2"},
      {"255", "R|2-255|", fe::kSuccess, "255"},
      {"1", "R|2-255|", fe::kInvalidParameterValue, nullptr},
      {"256", "R|2-255|", fe::kInvalidParameterValue, nullptr},
      {"99999999999", "R|0-239|", fe::kInvalidParameterValue, nullptr},
      {"1a", "R|0-239|", fe::kInvalidParameterValue, nullptr},
      // EV: texts stored as their numbers
      {"Auto", "EV|auto=1|manual=0|", fe::kSuccess, "1"},
      {"manual", "EV|auto=1|manual=0|", fe::kSuccess, "0"},
      {"1", "EV|auto=1|manual=0|", fe::kInvalidParameterValue, nullptr},
      {"cancelled", "EV|completed=0|cancelled=5", fe::kSuccess, "5"},
      // L: length, lower-cased; LNV: length, may be empty, keeps case
      {"12345678901234567890", "L|20|", fe::kSuccess, "12345678901234567890"},
      {"123456789012345678901", "L|20|", fe::kInvalidParameterLength, nullptr},
      {"ABC", "L|32|", fe::kSuccess, "abc"},
      {"", "L|32|", fe::kInvalidParameterValue, nullptr},
      {"", "LNV|16|", fe::kSuccess, ""},
      {"MyDisk", "LNV|16|", fe::kSuccess, "MyDisk"},
      {"ABCDEFGHIJKLMNOPQ", "LNV|16|", fe::kInvalidParameterLength, nullptr},
      {"anything long", "L|", fe::kSuccess, "anything long"},
      // FCID: a disk id or all
      {"0-1", "FCID|#-#|all|", fe::kSuccess, "0-1"},
      {"ALL", "FCID|#-#|all|", fe::kSuccess, "all"},
      {"1", "FCID|#-#|all|", fe::kInvalidParameterValue, nullptr},
      {"65535-65535", "FCID|#-#|all|", fe::kSuccess, "65535-65535"},
      {"0-65537", "FCID|#-#|all|", fe::kInvalidParameterValue, nullptr},
      {"65536-1", "FCID|#-#|all|", fe::kInvalidParameterValue, nullptr},
      // REV: digits within range, or the text of the pair
      {"7", "REV|0-7|none=255|", fe::kSuccess, "7"},
      {"None", "REV|0-7|none=255|", fe::kSuccess, "255"},
      {"8", "REV|0-7|none=255|", fe::kInvalidParameterValue, nullptr},
      {"255", "REV|0-7|none=255|", fe::kInvalidParameterValue, nullptr},
      {"first", "REV|0-7|none=255|", fe::kInvalidParameterValue, nullptr},
      {"12", "REV||none=255|", fe::kSuccess, "12"},
      // F: not checked; an unknown kind refuses everything
      {"Whatever", "F|", fe::kSuccess, "whatever"},
      {"x", "X|x|", fe::kInvalidParameterValue, nullptr},
  };
  for (const RuleCase& c : cases) {
    char value[kTextSize];
    // check_rule stores its result in the buffer it is given, so it needs a writable copy instead
    // of the literal.
    std::strcpy(value, c.value);
    EXPECT_EQ(check_rule(value, c.rule), c.code) << '"' << c.value << "\" against " << c.rule;
    // A null stored text marks a refused value; what the buffer holds after a refusal is left
    // open.
    if (c.stored != nullptr) {
      EXPECT_STREQ(value, c.stored) << c.rule;
    }
  }
}

TEST(ParamTable, RowsOfSharedNames) {
  // Two rows carry the name "file", so a name alone does not identify a row and the positions
  // matter.
  EXPECT_STREQ(gParamTable[15].name, "file");
  EXPECT_STREQ(gParamTable[19].name, "file");
  // Taking the wrong one of these two rows changes what is accepted: the first turns "none" into
  // 255, the second refuses it.
  EXPECT_STREQ(gParamTable[26].rule, "REV|0-7|none=255|");
  EXPECT_STREQ(gParamTable[27].rule, "V|yes|no|");
  EXPECT_STREQ(gParamTable[2].defaultValue, "all");
}

}  // namespace
