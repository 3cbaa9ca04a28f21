// The Windows pipe handle and the pieces the one-peer server pipes share with the listeners.
#pragma once

#include <windows.h>

#include <string>

#include "platform/manual_event.h"
#include "platform/pipe.h"

namespace platform {

struct Pipe {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool server = false;
  bool connected = false;
  bool canRead = false;
  bool canWrite = false;
};

// `name` with the "\\.\pipe\" prefix it may lack.
std::string FullPipeName(const char* name);

// A security descriptor from its text form, freed on destruction; a null text gives the default
// security.
class PipeSecurity {
 public:
  PipeSecurity() = default;
  ~PipeSecurity();
  PipeSecurity(const PipeSecurity&) = delete;
  PipeSecurity& operator=(const PipeSecurity&) = delete;
  // 0, or the system error of a text that is no security descriptor.
  DWORD Parse(const char* sddl);
  SECURITY_ATTRIBUTES* attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// Creates one server instance, in byte mode for local clients only: the handle, or
// INVALID_HANDLE_VALUE with the last error set. `first` asks for the name's first instance.
HANDLE CreatePipeInstance(const std::string& fullName, PipeDirection direction, DWORD bufferSize,
                          PipeSecurity& security, bool first);

// The error of a first instance that could not be created: kErrorPipeBusy when the name is taken.
SysError FirstInstanceError(DWORD error);

// A handle for `handle` (closed when no memory is left): 0, or kErrorNotEnoughMemory.
SysError MakePipeHandle(HANDLE handle, bool server, bool connected, bool canRead, bool canWrite,
                        PipeHandle* out);

}  // namespace platform
