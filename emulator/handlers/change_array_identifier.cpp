// Change Array Identifier (0xFC): the array named in bytes 2-3 of the command block gets a new
// name (flag 0x40: bytes 16-31 of the 32 bytes of additional data, up to the first zero) and/or a
// new order id (flag 0x80: byte 8; bit 7 marks the virtual disk partially configured). Two
// volumes never share a virtual disk id.
#include <algorithm>
#include <string>

#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::uint8_t kSetName = 0x40;
constexpr std::uint8_t kSetOrderId = 0x80;
constexpr std::size_t kBlockLength = 32;
constexpr std::size_t kOrderIdAt = 8;
constexpr std::size_t kNameAt = 16;
constexpr std::size_t kNameLength = 16;
constexpr std::uint8_t kVdIdBits = 0x7F;

bool VdIdTaken(const State& state, const Array& changed, std::uint8_t order_id) {
  return std::any_of(state.arrays.begin(), state.arrays.end(), [&](const Array& a) {
    return &a != &changed && IsActiveArray(a) && (a.order_id & kVdIdBits) == (order_id & kVdIdBits);
  });
}

}  // namespace

Ioasc HandleChangeArrayIdentifier(Context& ctx) {
  const std::uint8_t change = ctx.cdb()[1];
  if (change == 0 || (change & ~(kSetName | kSetOrderId)) != 0) return kInvalidRequest;
  Array* array = FindArray(ctx.state, wire::GetBe16(ctx.cdb(), 2));
  if (array == nullptr || !IsActiveArray(*array)) return kInvalidRequest;
  const std::span<const std::uint8_t> block = ctx.request.additional;
  if (block.size() != kBlockLength) return kInvalidParameterList;
  std::uint8_t order_id = array->order_id;
  std::string name = array->name;
  if ((change & kSetOrderId) != 0) {
    order_id = block[kOrderIdAt];
    if (VdIdTaken(ctx.state, *array, order_id)) return kParameterValueInvalid;
  }
  if ((change & kSetName) != 0) {
    const auto field = block.subspan(kNameAt, kNameLength);
    name.assign(field.begin(), std::find(field.begin(), field.end(), 0));
  }
  if (order_id != array->order_id || name != array->name) {
    array->order_id = order_id;
    array->name = std::move(name);
    ctx.ConfigurationChanged();
  }
  return kGood;
}

}  // namespace emu
