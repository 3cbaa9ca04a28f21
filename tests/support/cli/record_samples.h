// Small hand-built records of the three object kinds, a task record and version records.
#pragma once

#include "cli/properties/property_registry.h"
#include "cli/result_records.h"
#include "cli/task_items.h"
#include "cli/version_items.h"

namespace output_test {

// A controller with two items in every group but capability, in an order that mixes the groups.
inline void fill_controller(ResultRecord& r) {
  add_text_item(r, 9, kGroupCodeCapability, "Auto");
  add_text_item(r, 58, kGroupCodeAsset, "Kestavone Q7730");
  add_text_item(r, 44, kGroupCodeBattery, "Lithium Ion");
  add_text_item(r, 15, kGroupCodeAsset, "SN123");
  add_number_item(r, 18, kGroupCodeOperational, 4);
  add_text_item(r, 70, kGroupCodeBattery, "Unknown");
  add_text_item(r, 71, kGroupCodeBattery, "90");
  add_text_item(r, 90, kGroupCodeOperational, " Enable ");
  // The number is read from the record, so its controller id must be set before this call.
  add_number_item(r, 253, kGroupCodeOperational, r.controllerId);
}

// The 0 here and in the last line of kControllerOperational fits only a record for controller 0.
inline constexpr char kControllerTitle[] =
    "Properties for Controller 0\n"
    "==============================\n";
// Lines keep the order of adding, not of ids: item 58 prints before item 15, though a battery item
// was added between them.
inline constexpr char kControllerAsset[] =
    "Model:                            Kestavone Q7730\n"
    "Serial Number:                    SN123\n";
// The unit is added in printing: item 71 holds "90" and shows as "90 %", while the "Unknown" of
// item 70 gets none.
inline constexpr char kControllerBattery[] =
    "Battery Type:                     Lithium Ion\n"
    "Expected Lifetime:                Unknown\n"
    "Estimated Charge Remaining:       90 %\n";
inline constexpr char kControllerCapability[] = "Rebuild Mode:                     Auto\n";
// The blanks inside " Enable " survive printing, so its line has one extra space before the word
// and one after it.
inline constexpr char kControllerOperational[] =
    "Number of Physical Disks:         4\n"
    "Cache Mode:                       "
    " Enable \n"
    "Controller Id:                    0\n";

// Sets only the disk id and the items; format and object kind come from begin_result_record.
inline void fill_virtual_disk(ResultRecord& r) {
  r.virtualDiskId = 0;
  add_number_item(r, 228, kGroupCodeOperational, 0);
  add_text_item(r, 93, kGroupCodeOperational, "Optimal");
  add_number_item(r, 37, kGroupCodeOperational, 1);
  add_number_item(r, 39, kGroupCodeOperational, 128);
  add_text_item(r, 35, kGroupCodeOperational, "100");
}

inline void fill_physical_disk(ResultRecord& r) {
  r.physicalDiskId = 0x00000001;
  add_text_item(r, 61, kGroupCodePort, "6.0");
  add_text_item(r, 17, kGroupCodeAsset, "ACME");
  add_text_item(r, 233, kGroupCodeOperational, "Active");
  add_text_item(r, 52, kGroupCodeAsset, "Not Reported");
  // A number here, while fill_virtual_disk adds the same id 35 as text: the id alone does not fix
  // an item's type.
  add_number_item(r, 35, kGroupCodeAsset, 300);
}

// All four values share one type, so swapped arguments still compile; keep the order used in the
// braces.
inline void add_task(ResultRecord& r, std::uint32_t vdId, std::uint32_t name, std::uint32_t status,
                     std::uint32_t progress) {
  add_task_items(r, {vdId, name, status, progress});
}

inline void fill_versions(ResultRecord& r) {
  add_text_item(r, kVersionItemCli, 0, kCliVersionText);
  add_text_item(r, kVersionItemFirmware, 0, "0F23");
  add_text_item(r, kVersionItemDriver, 0, "1.2.3.4");
  add_text_item(r, kVersionItemBios, 0, "01.02.34");
  add_text_item(r, kVersionItemUefi, 0, "Not Available");
}

}  // namespace output_test
