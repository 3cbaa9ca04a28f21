// The controller's write cache (0xD2/0x14 change, 0xD2/0x15 query) and the disk state change,
// which shares service action 0x15 with the query: the query asks for 16 bytes of data, the state
// change names a disk in bytes 6-9 and moves no data.
#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::uint8_t kCacheEnable = 0x00;
constexpr std::uint8_t kCacheDisable = 0x10;
constexpr std::size_t kCacheModeLength = 16;

Ioasc QueryCacheMode(Context& ctx, std::size_t allocation) {
  Bytes d(kCacheModeLength, 0);
  d[4] = ctx.state.controller.cache_enabled ? kCacheEnable : kCacheDisable;
  return ctx.Answer(d, allocation);
}

// State 0 brings the disk online, state 1 takes it offline (failed).
Ioasc SetDiskState(Context& ctx) {
  Disk* disk = FindDisk(ctx.state, wire::GetBe32(ctx.cdb(), 6));
  const std::uint8_t state = ctx.cdb()[2];
  if (disk == nullptr) return kInvalidHandle;
  if (state > 1) return kInvalidRequest;
  if (disk->state == DiskState::kMissing) return kSelectionTimeout;
  const DiskState wanted = state == 0 ? DiskState::kActive : DiskState::kFailed;
  if (disk->state != wanted) {
    disk->state = wanted;
    ctx.ConfigurationChanged();
  }
  return kGood;
}

}  // namespace

Ioasc HandleChangeCacheParameters(Context& ctx) {
  const std::uint8_t mode = ctx.cdb()[2];
  if (mode != kCacheEnable && mode != kCacheDisable) return kInvalidRequest;
  const bool enabled = mode == kCacheEnable;
  if (ctx.state.controller.cache_enabled != enabled) {
    ctx.state.controller.cache_enabled = enabled;
    ctx.changed = true;
  }
  return kGood;
}

Ioasc HandleCacheModeOrDiskState(Context& ctx) {
  const std::size_t allocation = wire::GetBe32(ctx.cdb(), 10);
  if (allocation != 0)
    return ctx.request.data_out ? kInvalidRequest : QueryCacheMode(ctx, allocation);
  return SetDiskState(ctx);
}

}  // namespace emu
