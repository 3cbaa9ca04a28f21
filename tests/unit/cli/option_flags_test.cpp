/*
 * Checks that the short and long spelling of an option share one bit of a flags byte, that setting
 * a bit a second time returns false, and that tokens which are no option succeed without touching
 * the byte.
 */
#include "cli/option_flags.h"

#include <gtest/gtest.h>

#include "cli/parsed_command.h"

namespace {

TEST(OptionFlags, BothSpellingsShareOneFlag) {
  std::uint8_t flags = 0;
  EXPECT_TRUE(set_option_flag(flags, "-d"));
  EXPECT_FALSE(set_option_flag(flags, "-display")) << "a duplicate by the other spelling";
  EXPECT_TRUE(set_option_flag(flags, "-examine"));
  EXPECT_FALSE(set_option_flag(flags, "-e"));
  EXPECT_TRUE(set_option_flag(flags, "-help"));
  EXPECT_FALSE(set_option_flag(flags, "-h"));
  EXPECT_EQ(flags, kOptionDisplay | kOptionExamine | kOptionHelp);
  EXPECT_TRUE(set_option_flag(flags, "CMD")) << "other tokens always succeed";
  EXPECT_TRUE(set_option_flag(flags, "-x"));
  EXPECT_EQ(flags, kOptionDisplay | kOptionExamine | kOptionHelp);

  EXPECT_TRUE(option_flag_is_set(kOptionExamine, "-e"));
  EXPECT_TRUE(option_flag_is_set(kOptionExamine, "-examine"));
  EXPECT_FALSE(option_flag_is_set(kOptionExamine, "-h"));
  // With all bits set, false can only mean that the spelling is unknown, so this shows that
  // options are compared with their case.
  EXPECT_FALSE(option_flag_is_set(0xFF, "-E"));
}

}  // namespace
