// The two controller lists and the interface version.
#include <cstring>

#include "kadlib/global_config.h"
#include "platform/function_trace.h"

namespace kad {
namespace {

// Zeroes the list, then writes the count and the ids of the first `count` entries.
template <typename Entry>
void FillList(ContrList* list, std::uint8_t count, const Entry (&entries)[kMaxControllers]) {
  std::memset(list, 0, sizeof(*list));
  list->count = count;
  for (std::size_t i = 0; i < count && i < kMaxControllers; ++i)
    list->ctlrIds[i] = entries[i].ctlrId;
}

}  // namespace

StatusCode KadGetContrList(void* /*in*/, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (out == nullptr) return kStatusInvalidInput;
  auto* list = static_cast<ContrList*>(out);
  FillList(list, gConfig.ctrlCount, gConfig.controllers);
  return list->count == 0 ? kStatusNotFound : kStatusSuccess;
}

StatusCode KadGetIncompatContrList(void* /*in*/, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (out == nullptr) return kStatusInvalidInput;
  FillList(static_cast<ContrList*>(out), gConfig.incompatCount, gConfig.incompatible);
  return kStatusSuccess;
}

StatusCode KadGetCompatVersion(void* /*in*/, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (out == nullptr) return kStatusInvalidInput;
  const std::uint32_t version = kInterfaceVersion;
  std::memcpy(out, &version, sizeof(version));
  return kStatusSuccess;
}

}  // namespace kad
