// atapassthru: one ATA command, given as the hexadecimal text of its register FIS, to a SATA disk
// in ATA PASS-THROUGH (16), with its data moved between the disk and a file.
#include "cli/text_helpers.h"
#include "commands/library_call.h"
#include "commands/physdisk/passthru/passthru_input.h"
#include "commands/physdisk/passthru/passthru_send.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

constexpr std::size_t kFisBytes = 20;
constexpr std::uint32_t kSataInterface = 1;

// The disk's interface decides: only a SATA disk takes ATA commands.
StatusCode read_interface(std::uint8_t ctlrId, std::uint32_t disk, std::uint32_t& interfaceType) {
  kad::DeviceIdRequest request{ctlrId, {}, disk, kad::kDeviceTypePhysicalDisk};
  kad::PdProps props{};
  const StatusCode code = call_library(kad::kApiGetPdiskProps, &request, &props);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "KadLib is failed to get PD Properties. Ctlr Id %d. Pd Id %d Return code:%d",
               ctlrId, static_cast<int>(disk), code);
    return code;
  }
  interfaceType = props.interfaceType;
  return fe::kSuccess;
}

constexpr PassThruLogs kLogs = {
    [] { LogMessage(2, "KadLib is failed to get PD Listt. "); },
    [] { LogMessage(2, "Invalid Pd is index.Return code:%d", fe::kPhysicalDiskNotInList); },
    [](const PassThruInput&) { LogMessage(2, "ERROR : Failed to open SATA Dump File"); },
    [] { LogMessage(2, "ERROR : Failed to allocate memory"); },
    [](StatusCode code) {
      LogMessage(2, "KadLib failed to send ATA Passthru.Return code:%d", code);
    },
};

}  // namespace

StatusCode executeDiskDrvCmdAtapassthru(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskDrvCmdAtapassthru");
  if (const StatusCode refused = refuse_star_target(command, true); refused != fe::kSuccess)
    return refused;
  std::uint8_t fis[kFisBytes];
  hex_text_to_bytes(param_text(command, "fis").c_str(), fis);
  PassThruInput input;
  if (const StatusCode code = read_passthru_input(command, input); code != fe::kSuccess)
    return code;

  std::uint32_t disk = 0;
  if (const StatusCode code = find_named_disk(command, kLogs, disk); code != fe::kSuccess)
    return code;
  const auto ctlrId = static_cast<std::uint8_t>(command.controllerId);
  std::uint32_t interfaceType = 0;
  if (const StatusCode code = read_interface(ctlrId, disk, interfaceType); code != fe::kSuccess)
    return code;
  if (interfaceType != kSataInterface) return fe::kDiskTypeMismatch;

  kad::AtaPassThruRequest request{};
  request.ctlrId = ctlrId;
  request.compositePdId = disk;
  fis_to_registers(std::span(fis).first<16>(), request);
  request.protocol = ata_protocol_byte(input.read, input.size);
  request.flags = ata_flags_byte(input.read, input.size);
  return send_with_data_file(kad::kApiSendSataPassThru, request, input, kLogs);
}
