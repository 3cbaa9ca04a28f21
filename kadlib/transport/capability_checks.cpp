// Capability masks built from the controller's capability record, and the small list checks the
// operations share.
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"

namespace kad {
namespace {

// The bit positions must agree with kLevelsByBit in KadCheckRaidBit: level 1 at bit 1, level 5 at
// bit 2.
inline constexpr std::uint16_t kRaid1Bit = 0x0002;
inline constexpr std::uint16_t kRaid5Bit = 0x0004;

struct ListTexts {
  const char* invalid;
  const char* found;
  const char* missing;
};

// Returns 1 or 0. A null list and a missing value both give 0 and differ only in the logged text;
// an empty list counts as missing.
template <typename T>
int FindInList(T value, const T* list, std::size_t count, const ListTexts& texts) {
  if (list == nullptr) {
    LogMessage(2, "%s", texts.invalid);
    return 0;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (list[i] == value) {
      LogMessage(4, "%s", texts.found);
      return 1;
    }
  }
  LogMessage(2, "%s", texts.missing);
  return 0;
}

}  // namespace

// Adds to `*mask` and never clears it, so the caller sets it to zero before the first of several
// calls. Other level codes leave it unchanged and still succeed.
StatusCode KadSupportedRaidLevel(std::uint8_t levelCode, std::uint16_t* mask) {
  const platform::FunctionTrace trace(__func__);
  if (mask == nullptr) return kStatusInvalidInput;
  if (levelCode == 0x50) *mask |= kRaid5Bit;
  if (levelCode == 0xA0) *mask |= kRaid1Bit;
  return kStatusSuccess;
}

StatusCode KadSupportedStripeSize(std::uint16_t capabilityWord, std::uint16_t* mask) {
  const platform::FunctionTrace trace(__func__);
  if (mask == nullptr) return kStatusInvalidInput;
  *mask |= capabilityWord;
  return kStatusSuccess;
}

int KadCheckRaidBit(std::uint32_t raidLevel, std::uint16_t mask) {
  const platform::FunctionTrace trace(__func__);
  // The index is the mask bit. With mask 0x0006, level 5 tests bit 2 and gives 1, while level 10
  // tests bit 4 and gives 0.
  constexpr std::uint32_t kLevelsByBit[] = {0, 1, 5, 6, 10, 50, 60};
  for (int bit = 0; bit < 7; ++bit) {
    if (kLevelsByBit[bit] == raidLevel) return (mask >> bit) & 1;
  }
  return 0;
}

// The code must be a single bit among the low 16. 0x80 tests bit 7 of the mask; 0, 0xC0 and
// 0x10000 match no position and give 0.
int KadCheckStripeBit(std::uint32_t stripeCode, std::uint16_t mask) {
  const platform::FunctionTrace trace(__func__);
  for (int bit = 0; bit < 16; ++bit) {
    if (stripeCode == (1u << bit)) return (mask >> bit) & 1;
  }
  return 0;
}

int KadIsSupportedPage(std::uint8_t page, const std::uint8_t* pages, std::size_t count) {
  const platform::FunctionTrace trace(__func__);
  if (pages != nullptr) LogMessage(4, "DEBUG : Looking for page 0x%x :", page);
  return FindInList(page, pages, count,
                    {"ERROR : Supported pages array pointer is invalid",
                     "DEBUG : page is Supported", "ERROR : Page is not Supported"});
}

int KadIsPresentInList(std::uint32_t value, const std::uint32_t* values, std::size_t count) {
  const platform::FunctionTrace trace(__func__);
  return FindInList(value, values, count,
                    {"ERROR : List pointer is invalid", "DEBUG : entry exists in list",
                     "ERROR : Entry not found in list"});
}

}  // namespace kad
