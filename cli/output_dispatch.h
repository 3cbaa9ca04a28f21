// Printing one result record by its output format id.
#pragma once

#include "cli/result_records.h"

void opformat(const ResultRecord& record);
