// The items of one virtual disk in a show record.
#pragma once

#include "cli/result_records.h"
#include "kadlib/kadlib.h"

// Adds the ten items of `vd` to `record`, in display order.
void fill_vd_items(ResultRecord& record, const kad::VdProps& vd);
