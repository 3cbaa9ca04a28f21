// The diagnostic log facility shared by the front end and the management library.
// Off unless <install>/conf/ZtvConf<tag>.txt exists; lines go to <install>/log/ZtvLog<tag>.log.
#pragma once

#include "platform/api.h"

// 0 open (also when it was open already), 1 mutex, log file or configuration failure,
// 2 no memory for the control record, 3 null client name or no installation directory.
PLATFORM_API int LogInit(const char* clientName, const char* fileTag);
// 0, or 1 when the facility mutex cannot be acquired.
PLATFORM_API int LogClose();
// Writes the text unchanged at level 4: 0 written or filtered out, 1 otherwise.
PLATFORM_API int LogTrace(const char* text);
// Formats and writes one line at `level` (1 fatal, 2 error, 4 trace/debug, 5 detail): 0 written,
// 1 not written for any reason.
PLATFORM_API int LogMessage(int level, const char* format, ...) PLATFORM_PRINTF(2, 3);
