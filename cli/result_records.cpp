#include "cli/result_records.h"

ResultRecordArray gResultRecords;
