// The commands the emulated controller knows: one row per command (opcode and, for commands that
// have one, service action), saying which request types and targets it accepts, which way its data
// flows, and which handler carries it out. A new command is one handler (handlers/*.cpp,
// declared in handlers/handlers.h) and one row in dispatch.cpp.
#pragma once

#include <cstdint>
#include <span>

#include "emulator/context.h"

namespace emu {

enum class DataFlow : std::uint8_t {
  kIn,    // data from the controller; refused when sent as data-out
  kOut,   // parameter data to the controller; refused unless sent as data-out
  kNone,  // no data; either direction flag is accepted with an empty data area
  kAny,   // the handler decides (a service action that carries either)
};

// Request type mask bits: 1 << request type.
inline constexpr std::uint8_t kViaScsi = 1 << wire::kRequestScsi;
inline constexpr std::uint8_t kViaIoa = 1 << wire::kRequestIoa;
inline constexpr std::uint8_t kViaPd = 1 << wire::kRequestPdDirect;

// Target mask bits.
inline constexpr std::uint8_t kToController = static_cast<std::uint8_t>(TargetKind::kController);
inline constexpr std::uint8_t kToEnclosure = static_cast<std::uint8_t>(TargetKind::kEnclosure);
inline constexpr std::uint8_t kToDisk = static_cast<std::uint8_t>(TargetKind::kDisk);
inline constexpr std::uint8_t kToVolume = static_cast<std::uint8_t>(TargetKind::kVolume);
inline constexpr std::uint8_t kToAny = kToController | kToEnclosure | kToDisk | kToVolume;

inline constexpr std::int16_t kNoServiceAction = -1;

struct Command {
  std::uint8_t opcode;
  std::int16_t service_action;  // kNoServiceAction: the opcode has none
  std::uint8_t via;             // request types
  std::uint8_t targets;
  DataFlow flow;
  Handler handler;
  const char* name;  // as `dravo-emu counters` prints it
};

// The service action of a command block, or kNoServiceAction for opcodes without one.
std::int16_t ServiceActionOf(std::span<const std::uint8_t> cdb);

enum class Lookup {
  kFound,
  kUnknownCommand,  // no such command for this request type
  kWrongTarget,     // the command exists but not for this target
};

// Finds the row for a request of `type` with `cdb` to a target of `kind`.
Lookup FindCommand(std::uint8_t type, std::span<const std::uint8_t> cdb, TargetKind kind,
                   const Command** command);

// The name of a command for the counters (null when unknown).
const char* CommandName(std::uint8_t type, std::uint8_t opcode, std::int16_t service_action);

}  // namespace emu
