// The versions `showversion` reports for each controller.
#include "cli/properties/property_registry.h"
#include "cli/version_items.h"

namespace {

using namespace row_types;

constexpr PropertyRow kRows[] = {
    // The program's own version prints once per run, ahead of the controllers' versions: the
    // version display has that line, not the item.
    {kVersionItemCli, "application", kGroupOperational, kText, "", kNoLine},
    {kVersionItemKadLib, "kadlibversion", kGroupOperational, kText, "", kNoLine},
    {kVersionItemDriver, "driver", kGroupAsset, kText, "",
     text_line("Driver Version:                   ")},
    {kVersionItemUefi, "uefi", kGroupAsset, kText, "",
     text_line("UEFI Driver Version:              ")},
    {kVersionItemBios, "bios", kGroupAsset, kText, "",
     text_line("BIOS Version:                     ")},
    {kVersionItemFirmware, "firmware", kGroupAsset, kText, "",
     text_line("Firmware Version:                 ")},
    group_row("_asset", kGroupAsset),
};

}  // namespace

std::span<const PropertyRow> version_properties() { return kRows; }
