// create on a virtual disk target: checks the request against the controller's stripe sizes and
// its disks (eligible, one type, a count the RAID level takes), then creates the disk.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/text_helpers.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "commands/virtdisk/pd_id_text.h"
#include "commands/virtdisk/virtdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

constexpr std::uint32_t kRaid1 = 1;
constexpr std::uint32_t kRaid5 = 5;
constexpr std::size_t kRaid5MaxDisks = 18;

bool pdlist_is_all(const ParsedCommand& command) {
  return std::strcmp(get_param_value(command.paramList, "pdlist"), "all") == 0;
}

std::uint32_t number_param(const ParsedCommand& command, const char* name) {
  std::uint32_t value = 0;
  parse_decimal(get_param_value(command.paramList, name), value);
  return value;
}

// The stripe size the request carries: the asked size when the controller supports it, else 0
// (which the library refuses).
std::uint16_t supported_stripe_size(std::uint32_t kb, std::uint16_t stripeSizeMask) {
  for (unsigned bit = 0; bit < 16; ++bit) {
    if (kb == (1u << bit)) {
      return (stripeSizeMask & (1u << bit)) != 0 ? static_cast<std::uint16_t>(kb) : 0;
    }
  }
  return 0;
}

StatusCode read_stripe_sizes(std::uint8_t ctlrId, std::uint16_t& stripeSizeMask) {
  std::unique_ptr<kad::ContrProps> props(new (std::nothrow) kad::ContrProps{});
  if (props == nullptr) return fe::kOutOfMemory;
  kad::CtlrIdRequest request{ctlrId};
  const StatusCode code = call_library(kad::kApiGetContrProps, &request, props.get());
  if (code != fe::kSuccess) {
    show_controller_status(code);
    return code;
  }
  stripeSizeMask = props->stripeSizeMask;
  return fe::kSuccess;
}

bool is_eligible(const kad::PdProps& pd) {
  return pd.hotSpare == 0 && pd.vdIndex == -1 && pd.pdState == kad::kPdStateActive;
}

// What a disk that cannot be had means: no disk in the required state, or no disk at all.
StatusCode no_eligible_disk(const kad::AllPdProps& disks) {
  return disks.pdCount > 0 ? fe::kNoDiskWithRequiredStatus : fe::kPhysicalDiskNotFound;
}

std::span<const kad::PdProps> listed_disks(const kad::AllPdProps& disks) {
  return {disks.pd, std::min<std::size_t>(disks.pdCount, kad::kMaxListedDisks)};
}

const kad::PdProps* eligible_disk(const kad::AllPdProps& disks, std::uint32_t compositePdId) {
  for (const kad::PdProps& pd : listed_disks(disks)) {
    if (pd.compositePdId == compositePdId && is_eligible(pd)) return &pd;
  }
  return nullptr;
}

// The disks of the request: the listed ones in command-line order, or every eligible disk.
StatusCode choose_disks(const ParsedCommand& command, const kad::AllPdProps& disks,
                        std::vector<const kad::PdProps*>& chosen) {
  if (pdlist_is_all(command)) {
    for (const kad::PdProps& pd : listed_disks(disks)) {
      if (is_eligible(pd)) chosen.push_back(&pd);
    }
    return chosen.empty() ? no_eligible_disk(disks) : fe::kSuccess;
  }
  std::uint32_t ids[kad::kMaxListedDisks];
  std::size_t count = 0;
  const StatusCode code = parse_pd_list(get_param_value(command.paramList, "pdlist"), ids, count);
  if (code != fe::kSuccess) return code;
  for (std::size_t i = 0; i < count; ++i) {
    const kad::PdProps* pd = eligible_disk(disks, ids[i]);
    if (pd == nullptr) return no_eligible_disk(disks);
    chosen.push_back(pd);
  }
  return fe::kSuccess;
}

bool same_type(const std::vector<const kad::PdProps*>& chosen) {
  for (const kad::PdProps* pd : chosen) {
    if (pd->mediaType != chosen.front()->mediaType ||
        pd->interfaceType != chosen.front()->interfaceType)
      return false;
  }
  return true;
}

bool count_fits_level(std::uint32_t raidLevel, std::size_t count) {
  if (raidLevel == kRaid1) return count == 2;
  if (raidLevel == kRaid5) return count >= 3 && count <= kRaid5MaxDisks;
  return false;
}

// Fills the request's disks after the checks on them; 0 or the command's status.
StatusCode add_disks(const ParsedCommand& command, kad::VdCreateRequest& request) {
  std::unique_ptr<kad::AllPdProps> disks(new (std::nothrow) kad::AllPdProps{});
  if (disks == nullptr) return fe::kOutOfMemory;
  kad::CtlrIdRequest ctlr{request.ctlrId};
  const StatusCode read = call_library(kad::kApiGetAllPdiskProps, &ctlr, disks.get());
  if (read != fe::kSuccess) {
    show_controller_status(read);
    return read;
  }
  std::vector<const kad::PdProps*> chosen;
  const StatusCode code = choose_disks(command, *disks, chosen);
  if (code != fe::kSuccess) return code;
  if (!same_type(chosen)) {
    if (pdlist_is_all(command)) LogMessage(2, "ERROR: Disk Types not Compatible");
    return fe::kDiskTypeMismatch;
  }
  if (!count_fits_level(request.raidLevel, chosen.size())) return fe::kWrongDiskCountForRaid;
  request.pdCount = static_cast<std::uint8_t>(chosen.size());
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    request.compositePdId[i] = chosen[i]->compositePdId;
  }
  return fe::kSuccess;
}

StatusCode build_request(const ParsedCommand& command, kad::VdCreateRequest& request) {
  request.ctlrId = static_cast<std::uint8_t>(command.controllerId);
  std::uint16_t stripeSizeMask = 0;
  StatusCode code = read_stripe_sizes(request.ctlrId, stripeSizeMask);
  if (code != fe::kSuccess) return code;
  request.stripeSize = supported_stripe_size(number_param(command, "stripesize"), stripeSizeMask);
  request.raidLevel = number_param(command, "raid");
  request.initMode = std::strcmp(get_param_value(command.paramList, "vdinit"), "yes") == 0 ? 0 : 1;
  code = add_disks(command, request);
  if (code != fe::kSuccess) return code;
  copy_text(request.vdName, get_param_value(command.paramList, "vdname"));
  return fe::kSuccess;
}

std::string sorted_pd_list(const ParsedCommand& command) {
  std::uint32_t ids[kad::kMaxListedDisks];
  std::size_t count = 0;
  parse_pd_list(get_param_value(command.paramList, "pdlist"), ids, count);
  return sorted_pd_id_text({ids, count});
}

}  // namespace

StatusCode executeVdCmdCreate(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeVdCmdCreate");
  if (command.controllerId == kAllObjects) return fe::kStarTargetRefused;
  keep_named_controller(command.controllerId);
  std::unique_ptr<kad::PdList[]> pdInfoList(new (std::nothrow)
                                                kad::PdList[listed_controllers().size()]());
  if (pdInfoList == nullptr) {
    LogMessage(2, "Memory allocation failed for pdInfoList. Return code:%d", fe::kOutOfMemory);
    return fe::kOutOfMemory;
  }
  kad::VdCreateRequest request{};
  StatusCode code = build_request(command, request);
  if (code != fe::kSuccess) return code;

  LogMessage(4, "DEBUG : Sending Create for Raid : %d , with PdCount %d", request.raidLevel,
             request.pdCount);
  std::uint8_t vdId = 0;
  code = call_library(kad::kApiCreateVdisk, &request, &vdId);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    return code;
  }
  pdInfoList[0].pdCount = request.pdCount;
  hand_to_format_step(command, std::move(pdInfoList));
  return fe::kSuccess;
}

StatusCode formatDiskCmdCreate(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatDiskCmdCreate");
  const auto pdInfoList = take_from_execute_step<kad::PdList>(command);
  if (pdInfoList == nullptr) return fe::kUnknownError;
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::size_t count = 0;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    if (pdInfoList[i].pdCount == 0) continue;
    ResultRecord& record = records[count++];
    begin_result_record(record, kFormatVdCreated, kObjectVirtualDisk, controllers[i]);
    add_number_item(record, 37, 0, number_param(command, "raid"));
    add_number_item(record, 39, 0, number_param(command, "stripesize"));
    add_text_item(record, 240, 0, get_param_value(command.paramList, "vdname"));
    add_text_item(record, 8, 0,
                  pdlist_is_all(command) ? std::string("all") : sorted_pd_list(command));
  }
  return hand_to_printers(command, records, count);
}
