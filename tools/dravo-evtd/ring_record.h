// One line of the event log ring: an event as the service logged it, of the ring's fixed length.
// The controller number follows the line's first ":", the local time of arrival its last "|".
#pragma once

#include <cstddef>
#include <cstdint>

#include "kadlib/kadlib.h"

namespace evtd {

inline constexpr std::size_t kRecordSize = 660;  // line end included

using RecordLine = char[kRecordSize];

// "CTLR:<id>|DEVTYPE:..|DEV:0x........|TYPE:..|CODE:..|SEVERITY:..|TEXT:<text>|mm/dd/yyyy
// hh:mm:ss", padded with blanks and ended with "\n". Control characters and "|" of the text become
// blanks. A line holds the longest head and text (511 characters) whole.
void FormatRecord(const kad::AenEventRecord& event, std::int64_t arrival, RecordLine& line);

}  // namespace evtd
