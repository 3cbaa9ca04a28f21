/*
 * Turns packed 32-bit request keys into readable text and keeps one tally per key in a sorted
 * vector. The text side unpacks the key and takes command names from the dispatch table. The tally
 * side finds keys by binary search, so adding and reading both rely on the list staying in key
 * order.
 */
#include "emulator/counters.h"

#include <algorithm>
#include <cstdio>

#include "emulator/dispatch.h"
#include "wire/ioa_packet.h"

namespace emu {
namespace {

const char* DriverQueryName(std::uint8_t opcode) {
  switch (opcode) {
    case wire::kQueryDriverVersion:
      return "DRIVER VERSION";
    case wire::kQueryPciInformation:
      return "PCI INFORMATION";
    case wire::kQueryStatistics:
      return "STATISTICS";
    case wire::kQueryRescan:
      return "RESCAN";
    case wire::kQueryAdapterId:
      return "ADAPTER ID";
    case wire::kQueryEventDetails:
      return "EVENT DETAILS";
    default:
      return "UNKNOWN QUERY";
  }
}

}  // namespace

// The kind sits in bits 24 to 31, the opcode in bits 16 to 23 and the service action in the low
// half, where 0xFFFF means none. Key 0x0012FFFF gives kind 0, opcode 0x12 and no service action.
std::string CounterName(std::uint32_t key) {
  const auto kind = static_cast<CounterKind>(key >> 24);
  const auto opcode = static_cast<std::uint8_t>(key >> 16);
  const auto sa = static_cast<std::int16_t>(key & 0xFFFF) == -1
                      ? kNoServiceAction
                      : static_cast<std::int16_t>(key & 0xFFFF);
  char text[96];
  switch (kind) {
    case CounterKind::kOpen:
      return "open";
    case CounterKind::kRejected:
      return "rejected packet";
    case CounterKind::kDriverQuery:
      std::snprintf(text, sizeof text, "driver %u %s", opcode, DriverQueryName(opcode));
      return text;
    case CounterKind::kScsi:
    case CounterKind::kIoa:
    case CounterKind::kPd:
      break;
  }
  const char* kind_name = kind == CounterKind::kScsi  ? "scsi"
                          : kind == CounterKind::kIoa ? "ioa"
                                                      : "pd";
  // The three kinds that reach this point are numbered like their request types, so the kind
  // doubles as the type.
  const char* name = CommandName(static_cast<std::uint8_t>(kind), opcode, sa);
  if (sa == kNoServiceAction) {
    std::snprintf(text, sizeof text, "%s 0x%02X %s", kind_name, opcode, name ? name : "UNKNOWN");
  } else {
    std::snprintf(text, sizeof text, "%s 0x%02X/0x%02X %s", kind_name, opcode,
                  static_cast<unsigned>(sa), name ? name : "UNKNOWN");
  }
  return text;
}

void AddCount(std::vector<Counter>& counters, std::uint32_t key, std::uint64_t n) {
  const auto it = std::lower_bound(counters.begin(), counters.end(), key,
                                   [](const Counter& c, std::uint32_t k) { return c.key < k; });
  if (it != counters.end() && it->key == key) {
    it->count += n;
  } else {
    // The search stopped at the first larger key or at the end, so inserting here keeps the order.
    counters.insert(it, Counter{key, n});
  }
}

std::uint64_t CountOf(const std::vector<Counter>& counters, std::uint32_t key) {
  const auto it = std::lower_bound(counters.begin(), counters.end(), key,
                                   [](const Counter& c, std::uint32_t k) { return c.key < k; });
  return it != counters.end() && it->key == key ? it->count : 0;
}

}  // namespace emu
