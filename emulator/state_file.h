// The state file: the text form of one port's state, versioned and checksummed.
//
//   dravo-emu state 1
//   instance 8127364512
//   generation 12
//   port 0
//   controller {
//     vendor "ZENTROVY"
//     ...
//   }
//   disks {
//     ...
//   }
//   end 3f0c9d1e22a87b41
//
// One field per line, "key value"; a record is "key {" ... "}" and a list of records or of
// byte strings repeats its key once per item.
// `instance` is new for every state created from a scenario and `generation` grows with every
// write, so a process can tell from the first lines whether its copy is still current. The last
// line carries the FNV-1a hash of everything before it: a file that lacks it is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "emulator/state.h"

namespace emu {

inline constexpr int kStateFileVersion = 1;

struct StateFileHeader {
  std::uint64_t instance = 0;
  std::uint64_t generation = 0;
  bool operator==(const StateFileHeader&) const = default;
};

std::string FormatStateFile(const State& state, const StateFileHeader& header);

// False with `*error` set when the text is not a complete state file of this version.
bool ParseStateFile(std::string_view text, State* state, StateFileHeader* header,
                    std::string* error);

// Reads the header from the first lines only (what a process checks before every request).
bool ParseStateFileHeader(std::string_view text, StateFileHeader* header);

// The value of the end line: the FNV-1a hash of everything before it.
std::uint64_t StateFileChecksum(std::string_view content);

// Enough bytes to hold the header lines.
inline constexpr std::size_t kStateFileHeaderBytes = 96;

}  // namespace emu
