#include "tools/dravo-evtd/ring_record.h"

#include <cstdio>
#include <cstring>

#include "platform/clock.h"

namespace evtd {
namespace {

constexpr std::size_t kTimeSize = 19;  // "mm/dd/yyyy hh:mm:ss"

// The text as it may stand in a line: printable, and no "|" that would be taken for the one
// before the time.
void CleanText(const char* text, std::size_t room, char* out) {
  std::size_t n = 0;
  for (; n < room && n < kad::kEventTextSize && text[n] != '\0'; ++n) {
    const auto c = static_cast<unsigned char>(text[n]);
    out[n] = c < 0x20 || c == 0x7F || c == '|' ? ' ' : static_cast<char>(c);
  }
  out[n] = '\0';
}

}  // namespace

void FormatRecord(const kad::AenEventRecord& event, std::int64_t arrival, RecordLine& line) {
  char head[160];
  const int headLength = std::snprintf(
      head, sizeof head, "CTLR:%u|DEVTYPE:%u|DEV:0x%08X|TYPE:%u|CODE:%u|SEVERITY:%u|TEXT:",
      static_cast<unsigned>(event.ctlrId), event.deviceType, event.deviceId, event.eventType,
      event.eventCode, event.severity);
  const platform::LocalTime at = platform::LocalTimeAt(arrival);
  char time[32];
  std::snprintf(time, sizeof time, "|%02d/%02d/%04d %02d:%02d:%02d", at.month, at.day, at.year,
                at.hour, at.minute, at.second);
  // What is left of the line for the text: all but the head, "|", the time and the line end.
  const std::size_t room = kRecordSize - 1 - static_cast<std::size_t>(headLength) - 1 - kTimeSize;
  char text[kad::kEventTextSize + 1];
  CleanText(event.text, room, text);
  std::memset(line, ' ', kRecordSize);
  const int used = std::snprintf(line, kRecordSize, "%s%s%s", head, text, time);
  line[used] = ' ';  // the terminator gives way to the padding
  line[kRecordSize - 1] = '\n';
}

}  // namespace evtd
