#include "cli/output_dispatch.h"

#include "cli/printers/printers.h"
#include "platform/log.h"

namespace {

constexpr RecordPrinter kPrinters[] = {
    print_property_display,   print_vd_created,        print_spare_assigned,
    print_spare_unassigned,   print_task_started,      print_vd_deleted,
    print_task_display,       print_firmware_updated,  print_identify_started,
    print_properties_set,     print_defaults_restored, print_tasks_disabled,
    print_disks_reclaimed,    print_config_cleared,    print_locate_started,
    print_locate_stopped,     print_metadata_cleared,  print_clear_config_result,
    print_scsi_passthru_sent, print_ata_passthru_sent, print_version_display,
    print_log_dumped,
};
static_assert(std::size(kPrinters) == kLastFormatId + 1);

}  // namespace

void opformat(ResultRecord& record) {
  if (record.formatId > kLastFormatId) {
    LogMessage(2, "ERROR : Invalid Command ID received in opformat");
    return;
  }
  // The printers read every text as a terminated string: a text that fills its whole value is cut
  // at the last byte rather than read past it.
  for (ResultItem& item : record.items) item.value[kResultValueSize - 1] = '\0';
  kPrinters[record.formatId](record);
}
