#include "cli/output_dispatch.h"

#include "platform/log.h"

// The highest output format id; the printers of the formats come with the commands that make them.
constexpr std::uint32_t kLastFormatId = 21;

void opformat(const ResultRecord& record) {
  if (record.formatId > kLastFormatId) {
    LogMessage(2, "ERROR : Invalid Command ID received in opformat");
  }
}
