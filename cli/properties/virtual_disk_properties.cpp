// The properties of a virtual disk.
#include "cli/properties/property_registry.h"

namespace {

using namespace row_types;

constexpr PropertyRow kRows[] = {
    {93, "status", kGroupOperational, kText, "V|optimal|degraded|rebuilding|failed|",
     text_line("Status:                           ")},
    {35, "size", kGroupOperational, kText, "",
     text_line("Size:                             ", " GB")},
    {228, "vdiskid", kGroupOperational, kNum, "",
     number_line("Virtual Disk Id:                  ")},
    {57, "vdname", kGroupOperational, kText, "", text_line("Virtual Disk Name:                ")},
    {37, "raidlevel", kGroupOperational, kNum, "V|1|5|",
     number_line("RAID Level:                       ")},
    {39, "stripesize", kGroupOperational, kNum, "",
     number_line("Stripe Size:                      ", " KB")},
    {38, "spareprotected", kGroupOperational, kText, "V|yes|no|",
     text_line("Spare Protected:                  ")},
    {96, "bootvirtualdisk", kGroupOperational, kText, "V|yes|no|",
     text_line("Boot Virtual Disk:                ")},
    {243, "physicaldisklist", kGroupOperational, kText, "",
     text_line("Physical Disk List:               ")},
    {30, "configured", kGroupOperational, kText, "V|configured|partially configured|",
     text_line("Configuration Status:             ")},
    group_row("_operational", kGroupOperational),
};

}  // namespace

std::span<const PropertyRow> virtual_disk_properties() { return kRows; }
