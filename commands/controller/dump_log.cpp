// dumplog: controller events from the event log ring, or the bad-block tables of the virtual
// disks, copied into a text file named by the user (relative to the current directory).
//
// Everything the user gave is checked before the output file is touched, and the event log is
// opened and its header read before it is: a dump refused for its input, or for a log it cannot
// read, leaves a file of that name as it was.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "cli/text_helpers.h"
#include "commands/controller/controller_verbs.h"
#include "commands/controller/event_ring.h"
#include "commands/controller/event_times.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "platform/file.h"
#include "platform/function_trace.h"
#include "platform/install_dir.h"
#include "platform/log.h"

namespace {

constexpr const char* kDefaultFileName = "dravo_log";
constexpr const char* kEventLogName = "AenEventsLog.log";
constexpr std::size_t kEventLogPathSize = 1024;
constexpr int kRuleLength = 60;

// The texts the format step prints. The file name is printed from a result item: a longer name
// than one holds is refused, never cut.
struct DumpLogTexts {
  char type[16];
  char startText[TimeWindow::kTextSize];
  char stopText[TimeWindow::kTextSize];
  char fileName[kResultValueSize];
};

using platform::File;

// What the copy wrote and the last failure it remembers.
struct DumpOutcome {
  // Set by an event record or a bad-block row, not by heading lines.
  bool written = false;
  StatusCode failure = fe::kSuccess;
};

File create_output(const char* fileName, StatusCode& status) {
  // Mode "wb" empties an existing file at once, so callers open the output only after their own
  // checks. status is changed only on failure, when the returned File is null.
  File output(std::fopen(fileName, "wb"));
  if (output == nullptr) {
    LogMessage(2, "ERROR : Failed to Open Dump Log File");
    status = fe::kFileDoesNotExist;
  }
  return output;
}

// Only the first ":" counts; blanks may stand before the number.
bool record_controller(const std::string& record, std::uint32_t& ctlrId) {
  // In "X: 12 Y" the colon is at 1, the number starts at 3 and ends before 5, which leaves "12".
  const std::size_t colon = record.find(':');
  if (colon == std::string::npos) return false;
  std::size_t at = record.find_first_not_of(' ', colon + 1);
  if (at == std::string::npos) return false;
  const std::size_t end = record.find_first_not_of("0123456789", at);
  // If the digits run to the end of the record, end is npos and substr cuts the overlong length to
  // what is there. Without a digit the text is empty, and parse_decimal decides the result.
  return parse_decimal(std::string_view(record).substr(at, end - at), ctlrId);
}

StatusCode copy_events(const ParsedCommand& command, EventRing& ring, const TimeWindow& window,
                       std::FILE* output, DumpOutcome& outcome) {
  std::string record;
  while (ring.next(record)) {
    // With one controller named, a record whose id cannot be read is skipped like a record of
    // another controller. For '*' the id is not looked at, so such a record stays in.
    if (command.controllerId != kAllObjects) {
      std::uint32_t ctlrId = 0;
      if (!record_controller(record, ctlrId) ||
          ctlrId != static_cast<std::uint32_t>(command.controllerId)) {
        continue;
      }
    }
    std::tm time{};
    // An unreadable time ends the whole dump with an error, while a time outside the window only
    // skips the record. Records copied before that stay in the file.
    if (const StatusCode code = getRecordTimeStamp(record, time); code != fe::kSuccess) {
      LogMessage(2, "Failed to get timestamp value from evtWarden Event log .Return code:%d", code);
      return code;
    }
    if (matchTimeStamp(window, time) != fe::kSuccess) continue;
    // The record is written by its length as raw bytes, with nothing added, so line ends come out
    // as the ring delivered them.
    if (std::fwrite(record.data(), 1, record.size(), output) != record.size()) {
      LogMessage(2, "ERROR : Failed to write Dump Log File");
      return fe::kFileDoesNotExist;
    }
    outcome.written = true;
  }
  return fe::kSuccess;
}

StatusCode dump_events(const ParsedCommand& command, DumpLogTexts& texts, DumpOutcome& outcome) {
  // get_param_value answers in one buffer of its own: each value is copied before the next.
  char start[kTextSize];
  copy_text(start, get_param_value(command.paramList, "starttime"));
  char stop[kTextSize];
  copy_text(stop, get_param_value(command.paramList, "stoptime"));
  TimeWindow window{};
  StatusCode status = open_time_window(start, stop, window);
  if (status != fe::kSuccess) return status;
  // The window is local to this function, so the texts the format step prints are copied into the
  // block that is handed over.
  std::memcpy(texts.startText, window.startText, sizeof texts.startText);
  std::memcpy(texts.stopText, window.stopText, sizeof texts.stopText);

  LogMessage(4, "Logging all event entries");
  char path[kEventLogPathSize];
  // The file name has 16 characters, so a directory of up to 1007 fits: 1007 + 16 = 1023, plus the
  // terminator. The check must precede strcat, which has no bound of its own.
  if (GetLogDir(path, sizeof path) != 0 ||
      std::strlen(path) + std::strlen(kEventLogName) >= sizeof path) {
    LogMessage(2, "ERROR : Failed to get Log File path");
    return fe::kEventLogUnreadable;
  }
  // The name is joined directly to the directory text; no separator is put between them.
  std::strcat(path, kEventLogName);
  LogMessage(4, "Opening eventfile : %s", path);
  const File events(std::fopen(path, "rb"));
  if (events == nullptr) {
    LogMessage(2, "File Open Fail. File no:%s. Return code:%d", path, fe::kFileDoesNotExist);
    return fe::kFileDoesNotExist;
  }
  // The ring reads through this handle without owning the File object. events is declared first
  // and so outlives the ring.
  EventRing ring(events.get());
  if (ring.open() != fe::kSuccess) {
    LogMessage(2, "Invalid header. File no:%s. Return code:%d", path, fe::kEventLogUnreadable);
    return fe::kEventLogUnreadable;
  }
  const File output = create_output(texts.fileName, status);
  if (output == nullptr) return status;
  return copy_events(command, ring, window, output.get(), outcome);
}

void write_bad_blocks(std::FILE* output, std::uint32_t vdId, const kad::BadBlockTable& table,
                      DumpOutcome& outcome) {
  std::fprintf(output, "VdIndex   BadBlockIndex  NumOfBadBlocks   StartLBA\n");
  std::fprintf(output, "%.*s\n", kRuleLength,
               "------------------------------------------------------------");
  // The reported count is held to the size of the entries array before it is used as a loop bound.
  const std::size_t count = std::min<std::size_t>(table.entryCount, kad::kMaxBadBlockEntries);
  for (std::size_t i = 0; i < count; ++i) {
    const kad::BadBlockEntry& entry = table.entries[i];
    // The widths 10, 15 and 17 match the heading's columns. The 64-bit address is printed as two
    // halves of eight hex digits: 0x123456789 splits into 1 and 23456789 and prints as
    // 0X0000000123456789.
    std::fprintf(output, "%-10d%-15d%-17d0X%.8X%.8X\n", static_cast<int>(vdId), static_cast<int>(i),
                 static_cast<int>(entry.blockCount), static_cast<unsigned>(entry.startLba >> 32),
                 static_cast<unsigned>(entry.startLba & 0xFFFFFFFFu));
    // A disk without entries gets its heading in the file but leaves this unset. If no disk has
    // any, the command ends with kNoMatchingEvents.
    outcome.written = true;
  }
}

void dump_controller_bad_blocks(std::uint8_t ctlrId, kad::BadBlockTable& table, std::FILE* output,
                                DumpOutcome& outcome) {
  kad::CtlrIdRequest ctlr{ctlrId};
  kad::VdList vds{};
  if (const StatusCode code = call_library(kad::kApiGetVdiskList, &ctlr, &vds);
      code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "KadLib Error: Get VD List. Return code:%d", code);
    // Without a disk list this controller has nothing to read, so only its part ends; the caller
    // goes on with the next one. A later failure replaces this status.
    outcome.failure = code;
    return;
  }
  const std::size_t vdCount = std::min<std::size_t>(vds.vdCount, kad::kMaxVirtualDisks);
  for (std::size_t k = 0; k < vdCount; ++k) {
    kad::DeviceIdRequest device{ctlrId, {}, vds.vdId[k], kad::kDeviceTypeVirtualDisk};
    // One table serves all disks. Clearing it keeps the entries of the previous disk out of this
    // one's rows.
    std::memset(&table, 0, sizeof table);
    if (const StatusCode code = call_library(kad::kApiGetBadBlockEntries, &device, &table);
        code != fe::kSuccess) {
      show_controller_status(code);
      LogMessage(2, "KadLib Error: GET_BAD_BLOCKS_TABLE. Return code:%d", code);
      outcome.failure = code;
      // The remaining disks are still dumped, but the remembered failure becomes the command's
      // status in the end.
      continue;
    }
    write_bad_blocks(output, vds.vdId[k], table, outcome);
  }
}

StatusCode dump_bad_blocks(const DumpLogTexts& texts, DumpOutcome& outcome) {
  LogMessage(4, "Logging for bad blocks");
  // Allocated once on the heap and passed down by reference, so the controllers and disks share
  // it.
  std::unique_ptr<kad::BadBlockTable> table(new (std::nothrow) kad::BadBlockTable{});
  if (table == nullptr) return fe::kOutOfMemory;
  StatusCode status = fe::kSuccess;
  const File output = create_output(texts.fileName, status);
  if (output == nullptr) return status;
  // Failures inside the loop are reported through outcome, which is why this function can still
  // return success.
  for (const std::uint8_t ctlrId : listed_controllers()) {
    dump_controller_bad_blocks(ctlrId, *table, output.get(), outcome);
  }
  return fe::kSuccess;
}

// The file, type and time parameters: 0, or the status that refuses them.
StatusCode read_dump_parameters(const ParsedCommand& command, DumpLogTexts& texts) {
  const char* fileName = get_param_value(command.paramList, "file");
  // An empty value counts as not given and is replaced by the default name.
  if (*fileName == '\0') {
    LogMessage(4, "No Filename Provided , Set Default name");
    fileName = kDefaultFileName;
  }
  // The terminator needs one place, so a name as long as the array is already refused.
  if (std::strlen(fileName) >= sizeof texts.fileName) {
    LogMessage(2, "ERROR : Dump log file name is longer than %d characters. Return code:%d",
               static_cast<int>(sizeof texts.fileName - 1), fe::kInvalidParameterLength);
    return fe::kInvalidParameterLength;
  }
  copy_text(texts.fileName, fileName);
  const char* type = get_param_value(command.paramList, "type");
  if (*type == '\0') {
    LogMessage(4, "No Log Type provided, defaulting to 'event'");
    type = "event";
  }
  copy_text(texts.type, type);
  // The bad-block path does not look at times. Only the epoch keyword as start and the current
  // keyword as stop pass; a real time is refused instead of being silently ignored.
  if (std::strcmp(texts.type, "badblock") == 0 &&
      (!is_epoch_keyword(get_param_value(command.paramList, "starttime")) ||
       !is_current_keyword(get_param_value(command.paramList, "stoptime")))) {
    LogMessage(2,
               "excess argument for badblock log type. Starttime and stoptime is not applicable  "
               "                                  for this. Return Code:%d",
               fe::kExcessArguments);
    return fe::kExcessArguments;
  }
  return fe::kSuccess;
}

}  // namespace

StatusCode executeCtlrCmdDumplog(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdDumplog");
  // An array of one element, because the block passed between the two steps is owned as an array.
  std::unique_ptr<DumpLogTexts[]> texts(new (std::nothrow) DumpLogTexts[1]());
  if (texts == nullptr) return fe::kOutOfMemory;
  StatusCode status = read_dump_parameters(command, texts[0]);
  if (status != fe::kSuccess) return status;
  // The bad-block path depends on this through listed_controllers; the event path compares record
  // ids with the command's id itself.
  keep_named_controller(command.controllerId);

  DumpOutcome outcome;
  status = std::strcmp(texts[0].type, "badblock") == 0 ? dump_bad_blocks(texts[0], outcome)
                                                       : dump_events(command, texts[0], outcome);
  // The order matters: a status that stopped the dump comes first, then a remembered failure, and
  // only a run free of both can report that nothing matched.
  if (status != fe::kSuccess) return status;
  // A failed call is the command's status whether or not something was written: a dump that
  // found nothing because it could not read is no dump that found nothing to select.
  if (outcome.failure != fe::kSuccess) return outcome.failure;
  if (!outcome.written) return fe::kNoMatchingEvents;
  // Reached only after something was written, so the format step has texts to print only for a
  // dump with content.
  hand_to_format_step(command, std::move(texts));
  return fe::kSuccess;
}

StatusCode formatCtlrCmdDumplog(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdDumplog");
  const std::unique_ptr<DumpLogTexts[]> texts = take_from_execute_step<DumpLogTexts>(command);
  if (texts == nullptr) return fe::kUnknownError;
  ResultRecord& record = records[0];
  begin_result_record(record, kFormatLogDumped, kObjectController,
                      static_cast<std::uint16_t>(command.controllerId));
  // The printer reads the items by position.
  add_text_item(record, 0, 0, texts[0].type);
  // An event dump fills positions 0 to 3. Any other type has no times, so the file name moves up
  // from position 3 to 1.
  if (std::strcmp(texts[0].type, "event") == 0) {
    add_text_item(record, 1, 0, texts[0].startText);
    add_text_item(record, 2, 0, texts[0].stopText);
    add_text_item(record, 3, 0, texts[0].fileName);
  } else {
    add_text_item(record, 1, 0, texts[0].fileName);
  }
  return hand_to_printers(command, records, 1);
}
