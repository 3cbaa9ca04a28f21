// The command line of dravo-sim: "serve [DIR]" and the options that make it answer wrongly on
// purpose, for tests of the library's failure paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dravo::sim {

struct IndexValue {
  std::int32_t index;
  std::uint32_t value;
};

struct SimOptions {
  std::string dir;                          // empty: the installation the library finds
  std::vector<IndexValue> codes;            // --code INDEX=CODE: answer INDEX with CODE alone
  std::vector<IndexValue> shortAnswers;     // --short INDEX=BYTES: only BYTES of the answer's data
  std::vector<std::int32_t> badSignatures;  // --bad-signature INDEX
  bool badAck = false;                      // --bad-ack: acknowledge without the signature
  bool noAck = false;                       // --no-ack: never acknowledge a registration
};

inline constexpr char kSimUsage[] =
    "usage: dravo-sim serve [DIR] [--code INDEX=CODE] [--short INDEX=BYTES]\n"
    "                       [--bad-signature INDEX] [--bad-ack] [--no-ack]\n";

// The arguments after the program name: true and `*options` set, or false and `*error` says why.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* options, std::string* error);

// The value an option gives `index`, or null.
const std::uint32_t* OptionFor(const std::vector<IndexValue>& values, std::int32_t index);

}  // namespace dravo::sim
