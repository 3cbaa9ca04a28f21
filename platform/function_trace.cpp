#include "platform/function_trace.h"

#include <cstdio>

#include "platform/log.h"

namespace platform {
namespace {

void WriteTraceLine(const char* prefix, const char* name) {
  char line[160];
  // Prefix and name together are cut at 159 characters.
  std::snprintf(line, sizeof(line), "%s%s", prefix, name);
  LogTrace(line);
}

}  // namespace

FunctionTrace::FunctionTrace(const char* name) : name_(name) {
  WriteTraceLine("ENTER --- ", name_);
}

FunctionTrace::~FunctionTrace() { WriteTraceLine("EXIT  --- ", name_); }

}  // namespace platform
