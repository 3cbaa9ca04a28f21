// atapassthru: one ATA command, given as the hexadecimal text of its register FIS, to a SATA disk
// in ATA PASS-THROUGH (16), with its data moved between the disk and a file.
#include "cli/text_helpers.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/physdisk/disk_lists.h"
#include "commands/physdisk/passthru/passthru_input.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

constexpr std::size_t kFisBytes = 20;
constexpr std::uint32_t kSataInterface = 1;

StatusCode refuse_star_target(const ParsedCommand& command) {
  const bool controllerStar = command.controllerId == kAllObjects;
  if (!controllerStar && command.targetId != kAllObjects) return fe::kSuccess;
  release_controller_list();
  if (controllerStar) {
    LogMessage(2, "Invalid Controller Id is provided.Should not be '*' Return code:%d",
               fe::kStarTargetRefused);
  } else {
    LogMessage(2, "Invalid Target Id is provided.Should not be '*' Return code:%d",
               fe::kStarTargetRefused);
  }
  return fe::kStarTargetRefused;
}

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

}  // namespace

StatusCode executeDiskDrvCmdAtapassthru(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskDrvCmdAtapassthru");
  if (const StatusCode refused = refuse_star_target(command); refused != fe::kSuccess)
    return refused;
  std::uint8_t fis[kFisBytes];
  hex_text_to_bytes(param_text(command, "fis").c_str(), fis);
  PassThruInput input;
  if (const StatusCode code = read_passthru_input(command, input); code != fe::kSuccess)
    return code;

  const auto ctlrId = static_cast<std::uint8_t>(command.controllerId);
  kad::PdList pdList{};
  const StatusCode listed = read_pd_list(ctlrId, pdList);
  if (listed != fe::kSuccess) {
    show_controller_status(listed);
    LogMessage(2, "KadLib is failed to get PD Listt. ");
    return listed;
  }
  std::size_t index = 0;
  if (find_disk(pdList, command.targetId, index) != fe::kSuccess) {
    LogMessage(2, "Invalid Pd is index.Return code:%d", fe::kPhysicalDiskNotInList);
    return fe::kPhysicalDiskNotInList;
  }
  const std::uint32_t disk = pdList.compositePdId[index];
  std::uint32_t interfaceType = 0;
  if (const StatusCode code = read_interface(ctlrId, disk, interfaceType); code != fe::kSuccess)
    return code;
  if (interfaceType != kSataInterface) return fe::kDiskTypeMismatch;

  kad::AtaPassThruRequest request{};
  request.ctlrId = ctlrId;
  request.compositePdId = disk;
  fis_to_registers(std::span(fis).first<16>(), request);
  DataFile file = open_data_file(input);
  if (file == nullptr) {
    LogMessage(2, "ERROR : Failed to open SATA Dump File");
    return fe::kFileDoesNotExist;
  }
  const std::unique_ptr<std::uint8_t[]> data = make_data_buffer(input, file.get());
  if (data == nullptr) {
    LogMessage(2, "ERROR : Failed to allocate memory");
    return fe::kOutOfMemory;
  }
  std::uint8_t statusArea[kad::kPassThruStatusSize] = {};
  request.protocol = ata_protocol_byte(input.read, input.size);
  request.flags = ata_flags_byte(input.read, input.size);
  request.dataLength = input.size;
  request.dataBuffer = input.size != 0 ? data.get() : nullptr;
  request.direction = input.read ? kad::kDirectionIn : kad::kDirectionOut;
  request.statusBlock = statusArea;
  const StatusCode code = call_library(kad::kApiSendSataPassThru, &request, nullptr);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "KadLib failed to send ATA Passthru.Return code:%d", code);
    return code;
  }
  return input.read ? store_read_data(input, data.get(), std::move(file)) : fe::kSuccess;
}
