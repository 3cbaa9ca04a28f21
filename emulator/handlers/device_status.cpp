// Device status (0xC2) of any resource: bytes 0-2 carry the state of a disk or a volume (see
// DiskStatusBits and VolumeStatusBits), bytes 4-7 the resource handle; the rest is zero.
#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/handlers.h"

namespace emu {

Ioasc HandleDeviceStatus(Context& ctx) {
  constexpr std::size_t kLength = 44;
  Bytes d(kLength, 0);
  std::array<std::uint8_t, 3> bits{};
  if (ctx.target.kind == TargetKind::kDisk) bits = DiskStatusBits(ctx.state, *ctx.target.disk);
  if (ctx.target.kind == TargetKind::kVolume) bits = VolumeStatusBits(ctx.state, *ctx.target.array);
  std::copy(bits.begin(), bits.end(), d.begin());
  wire::PutLe32(d, 4, ctx.target.handle);
  return ctx.Answer(d, wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
