// The text of the simulator flag file "KadSimConf.txt": entries "WORD = N", read as
// "%28s %c %d" one after another until one does not match; the last SIM_FLAG entry decides.
#pragma once

#include <string_view>

namespace kad {

// True when `text` holds a SIM_FLAG entry; `*flag` is then 1 when the last one is not 0, else 0.
// The text ends at its first NUL byte.
bool ParseSimFlag(std::string_view text, int* flag);

}  // namespace kad
