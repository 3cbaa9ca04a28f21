// Printing one result record by its output format id.
#pragma once

#include "cli/result_records.h"

// Prints the record by its formatId. The property, task and version displays update the record's
// marks as they print. An unknown format id prints nothing and is logged.
void opformat(ResultRecord& record);
