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

#include "emulator/byte_order.h"
#include "emulator/context.h"
#include "emulator/core.h"
#include "emulator/scenario/scenario.h"
#include "emulator/state.h"
#include "kadlib/transport/ioa_packet.h"
#include "platform/device_io.h"

namespace emu::test {

using Cdb = std::array<std::uint8_t, 16>;

inline Cdb MakeCdb(std::initializer_list<std::uint8_t> bytes) {
  Cdb cdb{};
  std::copy(bytes.begin(), bytes.end(), cdb.begin());
  return cdb;
}

// An IoaRequest of the basic form (or the additional-data form when `additional` is given),
// laid out as the library builds it.
inline Bytes IoaPacket(std::uint8_t type, std::uint32_t handle, const Cdb& cdb,
                       std::size_t data_length, bool data_out = false,
                       std::span<const std::uint8_t> additional = {}) {
  Bytes b(kad::kIoaRequestFixedSize + data_length, 0);
  PutLe32(b, 0, kad::kPacketHeaderLength);
  std::memcpy(b.data() + 4, kad::kPacketSignature, sizeof kad::kPacketSignature);
  PutLe32(b, 12, additional.empty() ? 2 : 120);
  PutLe32(b, 16, kad::kIoaControlCode);
  PutLe32(b, 24, static_cast<std::uint32_t>(b.size() - kad::kPacketHeaderLength));
  PutLe32(b, 40, handle);
  PutLe32(b, 60, static_cast<std::uint32_t>(data_length));
  PutLe16(b, 72, kad::kStatusBlockLength);
  if (!additional.empty()) {
    PutLe32(b, 56, kad::kAdditionalDescriptorLength);
    PutLe16(b, 76, kad::kAdditionalDataOffset);
    PutLe16(b, 78, static_cast<std::uint16_t>(additional.size()));
    std::copy(additional.begin(), additional.end(), b.begin() + 112);
  }
  b[92] = type;
  b[93] = static_cast<std::uint8_t>(kad::kFlagAlways | (additional.empty() ? kad::kFlagBasicForm : 0) |
                                    (data_out ? kad::kFlagDataOut : 0));
  std::copy(cdb.begin(), cdb.end(), b.begin() + 96);
  return b;
}

inline Bytes DriverPacket(std::uint8_t opcode, std::size_t size) {
  Bytes b(kad::kPacketHeaderLength + size, 0);
  PutLe32(b, 0, kad::kPacketHeaderLength);
  std::memcpy(b.data() + 4, kad::kPacketSignature, sizeof kad::kPacketSignature);
  PutLe32(b, 12, 2);
  PutLe32(b, 16, kad::kDriverQueryControlCodeBase + opcode);
  PutLe32(b, 24, static_cast<std::uint32_t>(size));
  return b;
}

inline std::uint32_t IoascOf(const Bytes& packet) { return GetLe32(packet, 544); }
inline std::span<const std::uint8_t> DataOf(const Bytes& packet) {
  return std::span<const std::uint8_t>(packet).subspan(kad::kIoaRequestFixedSize);
}
// A view into a packet that is about to go away would dangle: take a copy of its data instead.
std::span<const std::uint8_t> DataOf(const Bytes&& packet) = delete;
inline Bytes AnswerOf(const Bytes& packet) {
  const auto data = DataOf(packet);
  return Bytes(data.begin(), data.end());
}
inline std::span<std::uint8_t> MutableDataOf(Bytes& packet) {
  return std::span<std::uint8_t>(packet).subspan(kad::kIoaRequestFixedSize);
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
