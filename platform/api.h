// Symbol visibility of the platform library, which is one shared library per process so that the
// front end and the management library share a single log facility.
#pragma once

#if defined(_WIN32)
#if defined(PLATFORM_BUILDING)
#define PLATFORM_API __declspec(dllexport)
#else
#define PLATFORM_API __declspec(dllimport)
#endif
#else
#define PLATFORM_API __attribute__((visibility("default")))
#endif

// printf-style checking with the GNU conversions (%zu, %lld) on both hosts: MinGW's own "printf"
// archetype is Microsoft's, while the runtime we build with formats the GNU way. clang (the fuzz
// builds, Linux only) knows no gnu_printf; its printf is the GNU one there.
#if defined(__clang__)
#define PLATFORM_PRINTF(formatIndex, firstArg) \
  __attribute__((format(printf, formatIndex, firstArg)))
#else
#define PLATFORM_PRINTF(formatIndex, firstArg) \
  __attribute__((format(gnu_printf, formatIndex, firstArg)))
#endif
