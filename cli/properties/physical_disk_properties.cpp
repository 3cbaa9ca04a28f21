// The properties of a physical disk.
#include "cli/properties/property_registry.h"

namespace {

using namespace row_types;

constexpr PropertyRow kRows[] = {
    {52,
     "formfactor",
     kGroupAsset,
     kText,
     "V|not reported|5.25|3.5|2.5|1.8|less than 1.8|",
     {"Form Factor:                      ", LineField::kText, " Inch", "Not Reported", {}}},
    {236, "interface", kGroupAsset, kText, "V|sas|sata|",
     text_line("Interface:                        ")},
    {28, "type", kGroupAsset, kText, "V|ssd|hdd|", text_line("Type:                             ")},
    {17, "vendor", kGroupAsset, kText, "", text_line("Vendor:                           ")},
    {21, "model", kGroupAsset, kText, "", text_line("Model:                            ")},
    {66, "productname", kGroupAsset, kText, "", text_line("Product Name:                     ")},
    {15, "serialnumber", kGroupAsset, kText, "", text_line("Serial Number:                    ")},
    {16, "version", kGroupAsset, kText, "", text_line("Firmware Version:                 ")},
    {33, "wwn", kGroupAsset, kText, "", text_line("WWN:                              ")},
    {61, "transferspeed", kGroupPort, kText, "V|unknown|1.5|3.0|6.0|",
     text_line("Negotiated Transfer Speed:        ", " Gbps")},
    {228, "virtualdiskid", kGroupOperational, kText, "",
     text_line("Virtual Disk Id:                  ")},
    {34, "sasaddress", kGroupPort, kText, "", text_line("SAS Address:                      ")},
    {35, "size", kGroupAsset, kNum, "", number_line("Size:                             ", " GB")},
    {233, "status", kGroupOperational, kText, "V|active|failed|read-write protected|",
     text_line("Status:                           ")},
    {94, "physicaldiskid", kGroupOperational, kText, "",
     text_line("Physical Disk Id:                 ")},
    {95, "locatephysicaldiskstatus", kGroupOperational, kNum, "V|off|on|",
     text_line("Locate Status:                    ")},
    {241, "smarterrorflag", kGroupOperational, kText, "V|n/a|",
     text_line("SMART Failure Flag:               ")},
    {242, "smarterrorcount", kGroupOperational, kText, "V|n/a|",
     text_line("SMART Failure Count:              ")},
    {30, "configured", kGroupOperational, kText,
     "V|part of virtual disk|global spare|not in use|part of inactive virtual disk|rebuild "
     "candidate|",
     text_line("Configuration Status:             ")},
    printed_only(31, number_line("Block Size:                       ")),
    printed_only(32, number_line("Consumable Blocks:                ")),
    printed_only(83, text_line("Install Date:                     ")),
    group_row("_asset", kGroupAsset),
    group_row("_operational", kGroupOperational),
    group_row("_port", kGroupPort),
};

}  // namespace

std::span<const PropertyRow> physical_disk_properties() { return kRows; }
