// Control request buffers laid out as the library builds them, for driving the emulator core
// by hand: the unit tests (packets.h) and the fuzz targets (tests/fuzz).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>

#include "wire/byte_order.h"
#include "emulator/state.h"
#include "wire/ioa_packet.h"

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
  Bytes b(wire::kIoaRequestFixedSize + data_length, 0);
  wire::PutLe32(b, 0, wire::kPacketHeaderLength);
  std::memcpy(b.data() + 4, wire::kPacketSignature, sizeof wire::kPacketSignature);
  wire::PutLe32(b, 12, additional.empty() ? 2 : 120);
  wire::PutLe32(b, 16, wire::kIoaControlCode);
  wire::PutLe32(b, 24, static_cast<std::uint32_t>(b.size() - wire::kPacketHeaderLength));
  wire::PutLe32(b, 40, handle);
  wire::PutLe32(b, 60, static_cast<std::uint32_t>(data_length));
  wire::PutLe16(b, 72, wire::kStatusBlockLength);
  if (!additional.empty()) {
    wire::PutLe32(b, 56, wire::kAdditionalDescriptorLength);
    wire::PutLe16(b, 76, wire::kAdditionalDataOffset);
    wire::PutLe16(b, 78, static_cast<std::uint16_t>(additional.size()));
    std::copy(additional.begin(), additional.end(), b.begin() + 112);
  }
  b[92] = type;
  b[93] = static_cast<std::uint8_t>(wire::kFlagAlways |
                                    (additional.empty() ? wire::kFlagBasicForm : 0) |
                                    (data_out ? wire::kFlagDataOut : 0));
  std::copy(cdb.begin(), cdb.end(), b.begin() + 96);
  return b;
}

inline Bytes DriverPacket(std::uint8_t opcode, std::size_t size) {
  Bytes b(wire::kPacketHeaderLength + size, 0);
  wire::PutLe32(b, 0, wire::kPacketHeaderLength);
  std::memcpy(b.data() + 4, wire::kPacketSignature, sizeof wire::kPacketSignature);
  wire::PutLe32(b, 12, 2);
  wire::PutLe32(b, 16, wire::kDriverQueryControlCodeBase + opcode);
  wire::PutLe32(b, 24, static_cast<std::uint32_t>(size));
  return b;
}

}  // namespace emu::test
