// The DriverQuery packet: a question to the miniport driver itself (version, PCI information,
// statistics, rescan, adapter id, event details).
#include <algorithm>
#include <cstring>

#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "kadlib/transport/packet_common.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

const char* DriverQueryName(std::uint8_t opcode) {
  switch (opcode) {
    case wire::kQueryDriverVersion:
      return "ZTV_DRIVER_GET_VERSION";
    case wire::kQueryPciInformation:
      return "ZTV_GET_PCI_INFORMATION";
    case wire::kQueryStatistics:
      return "ZTV_DRIVER_GET_STATISTICS";
    case wire::kQueryRescan:
      return "ZTV_OS_RESCAN_CHANNEL";
    case wire::kQueryAdapterId:
      return "ZTV_GET_ADAPTER_ID";
    case wire::kQueryEventDetails:
      return "ZTV_GET_ALL_EVENT_DETAILS";
    default:
      return nullptr;
  }
}

}  // namespace

StatusCode ztv_query_driver(std::uint8_t /*ctlrId*/, platform::DeviceHandle device, const Cdb& cdb,
                            std::span<std::uint8_t> answer) {
  const platform::FunctionTrace trace(__func__);
  KadDumpHex(cdb, sizeof(Cdb), "CDB");
  const std::uint8_t opcode = cdb[0];
  const std::uint32_t dataSize = wire::DriverQueryDataSize(opcode);
  if (dataSize == 0) {
    LogMessage(2, "Invalid Opcode for Driver Ioctl ");
    return kStatusInvalidInput;
  }
  if (opcode != wire::kQueryRescan && answer.size() != dataSize) {
    LogMessage(2, "ERROR: buffer size mismatch in driver ioctl.Expecting: %d , actual: %d",
               static_cast<int>(dataSize), static_cast<int>(answer.size()));
    return kStatusInvalidInput;
  }

  ZeroedBuffer packet(sizeof(wire::DriverQuery) + dataSize);
  if (!packet.ok()) {
    LogMessage(1, "Failed to allocated memory in _ztv_ioctl()");
    return kStatusRequestFailed;
  }
  wire::DriverQuery query{};
  FillPacketHeader(query.header, kBasicTimeout, wire::kDriverQueryControlCodeBase + opcode,
                   dataSize);
  std::memcpy(packet.data(), &query, sizeof(query));

  std::uint32_t bytesReturned = 0;
  const platform::SysError error =
      platform::DeviceControl(device, platform::kIoctlScsiMiniport, packet.span(), &bytesReturned);
  if (error != platform::kErrorNone) {
    LogDriverFailure(error);
    return kStatusRequestFailed;
  }
  LogMessage(4, "ZTV_WIN_DRIVER_IOCTL: Success ");
  LogMessage(4, "Driver Ioctl for %s", DriverQueryName(opcode));
  // The rescan request accepts any answer size; never copy more than the driver's data.
  std::copy_n(packet.data() + sizeof(wire::DriverQuery),
              std::min<std::size_t>(answer.size(), dataSize), answer.begin());
  return kStatusSuccess;
}

StatusCode KadDriverRescan(std::uint8_t ctlrId) {
  const platform::FunctionTrace trace(__func__);
  const Cdb cdb{wire::kQueryRescan};
  std::uint8_t unused = 0;
  return ztv_query_driver(ctlrId, ControllerDevice(ctlrId), cdb, {&unused, 1});
}

}  // namespace kad
