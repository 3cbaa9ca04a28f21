// The fixed texts that confirm a completed action: hot spares, started tasks, deletion, firmware,
// identify, factory defaults, disabled tasks, reclaimed disks, cleared configuration, locate,
// cleared metadata and dumped logs.
#include <cstdio>
#include <cstring>

#include "cli/printers/print_support.h"
#include "cli/printers/printers.h"
#include "cli/text_helpers.h"

namespace {

// Shared by both hot spare printers, so that they show the disk in the same enclosure-slot form.
void print_controller_and_disk(const ResultRecord& record) {
  std::printf("Controller: %d: Physical Disk: %d-%d\n", record.controllerId,
              enclosure_of(record.physicalDiskId), slot_of(record.physicalDiskId));
}

// Formats 14 and 15 differ only in their last word.
void print_locate(const ResultRecord& record, const char* state) {
  if (record.objectKind == kObjectPhysicalDisk) {
    char disk[kFieldSize];
    format_composite_id(record.physicalDiskId, disk);
    std::printf("Locate Physical Disk %s on Controller %d is %s\n", disk, record.controllerId,
                state);
  } else {
    std::printf("Locate Virtual Disk %d on Controller %d is %s\n", record.virtualDiskId,
                record.controllerId, state);
  }
  std::printf("\n");
}

}  // namespace

// The non-const reference is the signature that the printer table calls through; the displays need
// it to update marks, while this function changes nothing in the record.
void print_spare_assigned(ResultRecord& record) {
  std::printf("Global Hot Spare is assigned successfully for:\n");
  std::printf("==============================================\n");
  print_controller_and_disk(record);
  std::printf("\n");
}

void print_spare_unassigned(ResultRecord& record) {
  std::printf("Global Hot Spare is unassigned successfully for:\n");
  std::printf("===============================================\n");
  print_controller_and_disk(record);
  std::printf("\n");
}

// taskKind decides which id is read: resync and fast init use virtualDiskId, rebuild uses
// physicalDiskId, so whoever fills the record must set the id that belongs to its kind. The number
// given to print_rule_line is chosen for each heading (67, 66 and 83) and has to be looked at
// again when a heading's text changes.
void print_task_started(ResultRecord& record) {
  switch (record.taskKind) {
    case kTaskStartedResync:
      std::printf("The resync task(s) are started successfully with following inputs:\n");
      print_rule_line(67);
      std::printf("Controller:                       %d\n", record.controllerId);
      std::printf("Virtual Disk:                     %d\n", record.virtualDiskId);
      break;
    case kTaskStartedRebuild:
      std::printf("The rebuild task(s) are started successfully with following inputs\n");
      print_rule_line(66);
      std::printf("Controller:                       %d\n", record.controllerId);
      std::printf("Physical Disk:                    %d-%d\n", enclosure_of(record.physicalDiskId),
                  slot_of(record.physicalDiskId));
      break;
    case kTaskStartedFastInit:
      std::printf(
          "The operation start fast init task are invoked successfully with following inputs:\n");
      print_rule_line(83);
      std::printf("Controller:               %d\n", record.controllerId);
      std::printf("Virtual Disk:             %d\n", record.virtualDiskId);
      break;
    // An unknown kind prints nothing here, not even a blank line, and reports no error.
    default:
      break;
  }
}

void print_vd_deleted(ResultRecord& record) {
  if (record.objectKind == kObjectVirtualDisk) {
    std::printf("Virtual Disk %d on Controller %d was deleted successfully.\n",
                record.virtualDiskId, record.controllerId);
  } else {
    std::printf("\nThere is no Virtual Disk to be deleted on Controller No. %d\n",
                record.controllerId);
  }
}

// The heading comes before the kind is tested, so a kind that is neither controller nor physical
// disk leaves just the heading and a blank line.
void print_firmware_updated(ResultRecord& record) {
  std::printf("Firmware Version is updated successfully to:\n");
  if (record.objectKind == kObjectController) {
    std::printf("Controller: %d\n", record.controllerId);
  } else if (record.objectKind == kObjectPhysicalDisk) {
    std::printf("Controller: %d: Physical disk: %d-%d\n", record.controllerId,
                enclosure_of(record.physicalDiskId), slot_of(record.physicalDiskId));
  }
  std::printf("\n");
}

// A record of any other kind prints only the closing blank line, unlike print_locate, which falls
// back to the virtual disk text.
void print_identify_started(ResultRecord& record) {
  if (record.objectKind == kObjectPhysicalDisk) {
    std::printf("Identify Physical disk %d-%d on Controller %d is started.\n",
                enclosure_of(record.physicalDiskId), slot_of(record.physicalDiskId),
                record.controllerId);
  } else if (record.objectKind == kObjectVirtualDisk) {
    std::printf("Identify Virtual Disk %d on Controller %d is started.\n", record.virtualDiskId,
                record.controllerId);
  }
  std::printf("\n");
}

void print_defaults_restored(ResultRecord& record) {
  std::printf("Properties on Controller %d are reset to factory default successfully\n",
              record.controllerId);
  std::printf("\n");
}

void print_tasks_disabled(ResultRecord& record) {
  std::printf("Tasks on Controller %d are disabled\n", record.controllerId);
  std::printf("\n");
}

// One record names one disk and each call prints the heading again, so two disks in two records
// give two complete blocks.
void print_disks_reclaimed(ResultRecord& record) {
  std::printf("Physical Disks reclaimed successfully:\n");
  std::printf("=====================================\n");
  std::printf("Controller: %d\nPhysical Disk: %d-%d\n", record.controllerId,
              enclosure_of(record.physicalDiskId), slot_of(record.physicalDiskId));
  std::printf("\n");
}

void print_config_cleared(ResultRecord&) {
  std::printf("Controller configuration cleared successfully\n");
}

// The printer table holds one function per format id and passes only the record, so the two locate
// formats need a wrapper each to supply the differing word.
void print_locate_started(ResultRecord& record) { print_locate(record, "started"); }

void print_locate_stopped(ResultRecord& record) { print_locate(record, "stopped"); }

void print_metadata_cleared(ResultRecord& record) {
  std::printf("Metadata cleared from inactive virtual disks on Controller %d\n\n",
              record.controllerId);
  std::printf("\n");
}

void print_log_dumped(ResultRecord& record) {
  if (std::strcmp(text_at(record, 0), "event") == 0) {
    std::printf("Log entries for %s from %s to %s are dumped to %s successfully.\n",
                text_at(record, 0), text_at(record, 1), text_at(record, 2), text_at(record, 3));
  } else {
    std::printf("Log entries for badblock are dumped to %s file successfully.\n",
                text_at(record, 1));
  }
  std::printf("\n");
}
