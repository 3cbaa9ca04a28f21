#include "kadlib/controller/mode_data10.h"

#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/transport.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

inline constexpr std::uint8_t kDefaultValues = 0x80;   // page control 2, bits 6-7 of byte 2
inline constexpr std::uint8_t kPageFormatSave = 0x11;  // PF and SP

StatusCode Send(std::uint8_t ctlrId, const Cdb& cdb, std::span<std::uint8_t> data, int direction) {
  wire::IoaStatus status{};
  return ztv_ioctl(ControllerDevice(ctlrId), wire::kControllerHandle, cdb, wire::kRequestScsi, data,
                   direction, &status);
}

}  // namespace

StatusCode KadModeSense10Defaults(std::uint8_t ctlrId, std::uint8_t pageCode,
                                  std::span<std::uint8_t> data) {
  const platform::FunctionTrace trace(__func__);
  if (data.size() < kModeSense10Length) return kStatusInvalidInput;
  Cdb cdb{wire::kOpModeSense10, 0,
          static_cast<std::uint8_t>(kDefaultValues | (pageCode & kAllModePages))};
  wire::PutBe16(cdb, 7, kModeSense10Length);
  return Send(ctlrId, cdb, data.first(kModeSense10Length), kDataIn);
}

StatusCode KadModeSelect10(std::uint8_t ctlrId, std::span<std::uint8_t> data) {
  const platform::FunctionTrace trace(__func__);
  if (data.size() < kModeHeader10Size || data.size() > 0xFFFF) return kStatusInvalidInput;
  Cdb cdb{wire::kOpModeSelect10, kPageFormatSave};
  wire::PutBe16(cdb, 7, static_cast<std::uint16_t>(data.size()));
  return Send(ctlrId, cdb, data, kDataOut);
}

std::uint16_t ModeDataLength10(std::span<const std::uint8_t> header) {
  return wire::GetLe16(header, 0);
}

void SetModeDataLength10(std::uint8_t* header, std::uint16_t length) {
  header[0] = static_cast<std::uint8_t>(length);
  header[1] = static_cast<std::uint8_t>(length >> 8);
}

// Either byte being non-zero counts, so the result does not depend on the field's byte order.
bool HasBlockDescriptors10(const std::uint8_t* header) { return (header[6] | header[7]) != 0; }

}  // namespace kad
