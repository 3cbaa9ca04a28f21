// The state file: what is saved reads back identical, and a file that is not a complete state
// of this version is refused with the reason.
#include <cstdio>

#include <gtest/gtest.h>

#include "emulator/state_check.h"
#include "emulator/state_file.h"
#include "tests/support/emulator/packets.h"

namespace emu::test {
namespace {

// Checks the text form of a controller's state in both directions. FormatStateFile writes a header
// and the state, closed by an end line with a checksum of everything before it, and ParseStateFile
// reads them back or refuses with an error text. ParseStateFileHeader needs just the first lines.
// The damage tests work in two stages: edits that leave the old checksum in place, then edits
// sealed with a fresh one so that the field checks themselves are reached.
TEST(StateFileTest, EveryScenarioSavesAndReloadsIdentically) {
  for (const EmbeddedScenario& scenario : EmbeddedScenarios()) {
    std::vector<State> states;
    std::string error;
    ASSERT_TRUE(ParseScenario(scenario.json, &states, &error)) << scenario.name << ": " << error;
    for (State& state : states) {
      // Give every list something to carry.
      state.counters = {{0x00120000 | 0xFFFF, 7}, {0x01C50000 | 0xFFFF, 2}};
      state.faults.push_back(FaultRule{FaultRequest::kIoa, 0xD2, 0x19, -1, 0x00010002, 1, 0,
                                       FaultKind::kDriver, 170, 1});
      // A quote, a backslash and a control byte would break a quoted string if written as they
      // are, so this value depends on escaping in both directions.
      state.controller.battery.serial = "quote\" back\\ \x01";
      const StateFileHeader header{123456789, 42};
      const std::string text = FormatStateFile(state, header);
      State loaded;
      StateFileHeader read_header;
      ASSERT_TRUE(ParseStateFile(text, &loaded, &read_header, &error))
          << scenario.name << ": " << error;
      EXPECT_EQ(loaded, state) << scenario.name;
      EXPECT_EQ(read_header, header);
      // Writing the loaded state again must give the same text, which also holds the writer to a
      // fixed order and form.
      EXPECT_EQ(FormatStateFile(loaded, header), text) << scenario.name;
    }
  }
}

TEST(StateFileTest, TheHeaderReadsFromTheFirstLines) {
  const std::string text = FormatStateFile(ScenarioState("default"), StateFileHeader{99, 7});
  StateFileHeader header;
  // Only a prefix is passed, without the end line, so the header must fit in kStateFileHeaderBytes
  // and be readable without the checksum.
  ASSERT_TRUE(ParseStateFileHeader(text.substr(0, kStateFileHeaderBytes), &header));
  EXPECT_EQ(header, (StateFileHeader{99, 7}));
  // The instance and generation lines are well formed; the different version number alone is
  // enough for a refusal.
  EXPECT_FALSE(ParseStateFileHeader("dravo-emu state 2\ninstance 1\ngeneration 1\n", &header));
  EXPECT_FALSE(ParseStateFileHeader("something else", &header));
}

TEST(StateFileTest, DamagedFilesAreRefused) {
  const std::string text = FormatStateFile(ScenarioState("default"), StateFileHeader{1, 1});
  const std::size_t vendor = text.find("vendor \"ZENTROVY\"");
  ASSERT_NE(vendor, std::string::npos);
  struct Case {
    const char* what;
    std::string text;
  };
  std::string flipped = text;
  // The text before the name, vendor, a space and a quote, is 8 characters long, so offset 9 is
  // the second letter of the name. The file keeps its length and syntax, and only the checksum
  // gives the change away.
  flipped[vendor + 9] = 'X';
  std::string unknown = text;
  unknown.insert(text.find("clock "), "colour 3\n");
  const Case cases[] = {
      {"empty", ""},
      {"cut in half", text.substr(0, text.size() / 2)},
      {"without its end line", text.substr(0, text.rfind("end "))},
      {"a changed byte", flipped},
      {"another version", "dravo-emu state 9" + text.substr(text.find('\n'))},
  };
  for (const Case& c : cases) {
    State state;
    StateFileHeader header;
    std::string error;
    EXPECT_FALSE(ParseStateFile(c.text, &state, &header, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // Hand edits with a correct end line are still checked field by field.
  const auto seal = [](const std::string& body) {
    // The line needs 22 bytes: 4 for the word and space, 16 hexadecimal digits, the newline and
    // the terminating null.
    char end[32];
    std::snprintf(end, sizeof end, "end %016llx\n",
                  static_cast<unsigned long long>(StateFileChecksum(body)));
    return body + end;
  };
  // The search runs from the back to find the closing line, and the checksum covers just what
  // stands before it.
  const std::string body = text.substr(0, text.rfind("end "));
  std::string deep = body.substr(0, body.find("controller {"));
  // Each line opens one more record and none is closed. A parser that recursed without a depth
  // limit would run out of stack here instead of returning an error.
  for (int i = 0; i < 200000; ++i) deep += "controller {\n";
  State state;
  StateFileHeader header;
  std::string error;
  // The unedited body must pass once sealed. This shows that seal makes a valid end line, so the
  // refusals below come from the edits.
  ASSERT_TRUE(ParseStateFile(seal(body), &state, &header, &error)) << error;
  const Case edits[] = {
      {"an unknown key", seal(unknown.substr(0, unknown.rfind("end ")))},
      {"a value of the wrong kind",
       seal(std::string(body).replace(body.find("clock 0"), 7, "clock x"))},
      {"an unknown name",
       seal(std::string(body).replace(body.find("interface sata"), 14, "interface usb"))},
      {"a record never closed", seal(body.substr(0, body.rfind('}')))},
      {"a value where a record belongs",
       seal(std::string(body).replace(body.find("battery {"), 9, "battery 1"))},
      {"records nested deeper than the stack holds", seal(deep)},
  };
  for (const Case& c : edits) {
    // The error string is shared by the cases, so it is emptied first; otherwise an old text would
    // satisfy the check below.
    error.clear();
    EXPECT_FALSE(ParseStateFile(c.text, &state, &header, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace emu::test
