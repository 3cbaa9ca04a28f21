// The standard streams as the host gives them: whether a person watches, and byte-exact output.
#pragma once

#include "platform/api.h"

namespace platform {

// True when standard error is a terminal (a console on Windows), so progress may be drawn there.
PLATFORM_API bool StandardErrorIsTerminal();
// Standard output writes its bytes unchanged: no "\r\n" for "\n" on hosts that translate.
PLATFORM_API void SetStandardOutputBinary();

}  // namespace platform
