// READ BUFFER of the controller's firmware images: buffer 0x0E holds the BIOS image (version in
// bytes 1816-1818), buffer 0x01 the UEFI driver image (version text at 0x10000 + 46). Mode 2
// reads data, mode 3 the buffer's descriptor.
#include "wire/byte_order.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::uint8_t kModeData = 0x02;
constexpr std::uint8_t kModeDescriptor = 0x03;
constexpr std::uint8_t kBiosBuffer = 0x0E;
constexpr std::uint8_t kUefiBuffer = 0x01;
constexpr std::uint32_t kBiosCapacity = 0x10000;
constexpr std::uint32_t kUefiCapacity = 0x20000;
constexpr std::uint32_t kBiosVersionAt = 1816;
constexpr std::uint32_t kUefiVersionAt = 0x10000 + 46;

// Byte `at` of a buffer's image: zero except the option ROM signature and the version.
std::uint8_t ImageByte(const Controller& c, std::uint8_t buffer, std::uint32_t at) {
  if (buffer == kBiosBuffer) {
    if (at == 0) return 0x55;
    if (at == 1) return 0xAA;
    if (at >= kBiosVersionAt && at - kBiosVersionAt < c.bios_version.size())
      return c.bios_version[at - kBiosVersionAt];
    return 0;
  }
  if (at >= kUefiVersionAt && at - kUefiVersionAt < c.uefi_version.size())
    return static_cast<std::uint8_t>(c.uefi_version[at - kUefiVersionAt]);
  return 0;
}

}  // namespace

Ioasc HandleReadBuffer(Context& ctx) {
  const auto cdb = ctx.cdb();
  const std::uint8_t mode = cdb[1] & 0x1F;
  const std::uint8_t buffer = cdb[2];
  const std::uint32_t offset = wire::GetBe24(cdb, 3);
  const std::uint32_t length = wire::GetBe24(cdb, 6);
  std::uint32_t capacity = 0;
  if (buffer == kBiosBuffer) {
    capacity = kBiosCapacity;
  } else if (buffer == kUefiBuffer) {
    capacity = kUefiCapacity;
  } else {
    return kInvalidRequest;
  }
  if (mode == kModeDescriptor) {
    Bytes d(4, 0);
    d[1] = static_cast<std::uint8_t>(capacity >> 16);
    d[2] = static_cast<std::uint8_t>(capacity >> 8);
    d[3] = static_cast<std::uint8_t>(capacity);
    return ctx.Answer(d, length);
  }
  if (mode != kModeData || offset > capacity || length > capacity - offset) return kInvalidRequest;
  Bytes d(length);
  for (std::uint32_t i = 0; i < length; ++i)
    d[i] = ImageByte(ctx.state.controller, buffer, offset + i);
  return ctx.Answer(d, length);
}

}  // namespace emu
