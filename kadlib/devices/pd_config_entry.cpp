// A disk's interface and media type from its configuration table entry.
#include "kadlib/devices/pd_props_helpers.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"

namespace kad {
namespace {

// Entry byte 1: 2 and 6 are SATA, 0 SAS, 4 the second SAS code.
std::uint32_t InterfaceTypeOf(std::uint8_t code) {
  switch (code) {
    case 0:
      return 0;
    case 2:
    case 6:
      return 1;
    case 4:
      return 2;
    default:
      return 3;
  }
}

}  // namespace

StatusCode KadFillConfigEntryPDInfo(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props) {
  const platform::FunctionTrace trace(__func__);
  wire::ConfigEntry entry{};
  wire::IoaStatus status{};
  const StatusCode result = KadGetConfigEntry(ctlrId, resHandle, &entry, &status);
  if (result != kStatusSuccess) return result;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&entry);
  props->configEntryByte14 = bytes[14];
  props->configEntryByte14Copy = bytes[14];
  props->interfaceType = InterfaceTypeOf(bytes[1]);
  props->mediaType = (bytes[4] >> 4) & 0x07;
  props->configEntryByte6Bit5 = (bytes[6] & 0x20) != 0 ? 1 : 0;
  return kStatusSuccess;
}

}  // namespace kad
