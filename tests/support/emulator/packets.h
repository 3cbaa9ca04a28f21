// Hand-built packets for driving the emulator core in tests, and readers for its answers.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wire/byte_order.h"
#include "emulator/context.h"
#include "emulator/core.h"
#include "emulator/scenario/scenario.h"
#include "emulator/state.h"
#include "wire/ioa_packet.h"
#include "platform/device_io.h"
#include "tests/support/emulator/packet_builders.h"

namespace emu::test {

inline std::uint32_t IoascOf(const Bytes& packet) { return wire::GetLe32(packet, 544); }
inline std::span<const std::uint8_t> DataOf(const Bytes& packet) {
  return std::span<const std::uint8_t>(packet).subspan(wire::kIoaRequestFixedSize);
}
// A view into a packet that is about to go away would dangle: take a copy of its data instead.
std::span<const std::uint8_t> DataOf(const Bytes&& packet) = delete;
inline Bytes AnswerOf(const Bytes& packet) {
  const auto data = DataOf(packet);
  return Bytes(data.begin(), data.end());
}
inline std::span<std::uint8_t> MutableDataOf(Bytes& packet) {
  return std::span<std::uint8_t>(packet).subspan(wire::kIoaRequestFixedSize);
}
inline std::string TextAt(std::span<const std::uint8_t> b, std::size_t at, std::size_t n) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

inline Outcome Send(State& state, Bytes& packet) {
  return Execute(state, platform::kIoctlScsiMiniport, packet);
}

// The first (or `index`-th) controller of an embedded scenario.
inline State ScenarioState(const std::string& name, std::size_t index = 0) {
  std::vector<State> states;
  std::string error;
  EXPECT_TRUE(LoadScenario(name, &states, &error)) << error;
  if (states.size() <= index) {
    ADD_FAILURE() << name << " has no controller " << index;
    return State{};
  }
  return states[index];
}

}  // namespace emu::test
