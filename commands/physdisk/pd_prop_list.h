// The display properties of one physical disk: its PdProps as the items of its result record.
#pragma once

#include "cli/result_records.h"
#include "kadlib/kadlib.h"

// Appends the disk's items to `record` in display order and sets its itemCount (15 to 19: a
// code the display has no word for shows no item at all).
void fillPdPropList(ResultRecord& record, const kad::PdProps& disk);
