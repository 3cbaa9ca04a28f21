// Whom a client of a local pipe writes to: a server process run by the same user, by an
// administrator or by SYSTEM. Anyone else who created the name first is a squatter.
#pragma once

#include <windows.h>

namespace platform {

// True when the process `processId` runs as one of those; false also when its token cannot be
// read.
bool ProcessTrusted(DWORD processId);
// The same for the server of the connected client pipe `pipe`.
bool PipeServerTrusted(HANDLE pipe);

}  // namespace platform
