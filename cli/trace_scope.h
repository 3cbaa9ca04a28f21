// The ENTER and EXIT trace lines of a routine: the EXIT line is written on every return.
#pragma once

#include <cstdio>

#include "platform/log.h"

class TraceScope {
 public:
  explicit TraceScope(const char* name) : name_(name) { trace("ENTER --- "); }
  ~TraceScope() { trace("EXIT  --- "); }
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

 private:
  void trace(const char* prefix) const {
    char line[128];
    std::snprintf(line, sizeof line, "%s%s", prefix, name_);
    LogTrace(line);
  }
  const char* name_;
};
