// The printers of the output formats, one per format id; opformat picks them. Every printer takes
// the record to print; the property, task and version displays also update its marks.
#pragma once

#include "cli/result_records.h"

using RecordPrinter = void (*)(ResultRecord& record);

void print_property_display(ResultRecord& record);     // 0
void print_vd_created(ResultRecord& record);           // 1
void print_spare_assigned(ResultRecord& record);       // 2
void print_spare_unassigned(ResultRecord& record);     // 3
void print_task_started(ResultRecord& record);         // 4
void print_vd_deleted(ResultRecord& record);           // 5
void print_task_display(ResultRecord& record);         // 6
void print_firmware_updated(ResultRecord& record);     // 7
void print_identify_started(ResultRecord& record);     // 8
void print_properties_set(ResultRecord& record);       // 9
void print_defaults_restored(ResultRecord& record);    // 10
void print_tasks_disabled(ResultRecord& record);       // 11
void print_disks_reclaimed(ResultRecord& record);      // 12
void print_config_cleared(ResultRecord& record);       // 13
void print_locate_started(ResultRecord& record);       // 14
void print_locate_stopped(ResultRecord& record);       // 15
void print_metadata_cleared(ResultRecord& record);     // 16
void print_clear_config_result(ResultRecord& record);  // 17
void print_scsi_passthru_sent(ResultRecord& record);   // 18
void print_ata_passthru_sent(ResultRecord& record);    // 19
void print_version_display(ResultRecord& record);      // 20
void print_log_dumped(ResultRecord& record);           // 21

// The version display prints the program's own version once per run; this counts how often it
// was taken from a record (tests of several runs in one process set it back to 0).
extern int gCliVersionCount;
