// The packets exchanged with the event service (and, in simulator mode, the simulator) over the
// local pipes. Little-endian, bytes without a meaning zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

#pragma pack(push, 1)

inline constexpr std::uint8_t kMainPipeSource = 0x41;  // 'A'
inline constexpr std::uint8_t kMainPipeDeregister = 0;
inline constexpr std::uint8_t kMainPipeRegister = 1;
inline constexpr std::uint8_t kMainPipeFabricatedEvent = 3;
inline constexpr std::uint32_t kMainPipeClientKind = 2;

// One request on the main pipe: a registration, a deregistration or a fabricated event.
struct MainPipeRequest {
  std::uint8_t source;            // 0: 0x41
  std::uint8_t request;           // 1: 0 deregister, 1 register, 3 fabricated event
  std::uint8_t reserved2[2];      // 2
  char clientPipeName[100];       // 4: registrations only
  std::uint32_t clientKind;       // 104: 2
  std::uint8_t reserved108[204];  // 108
  AenEventRecord event;           // 312: fabricated events only
};
static_assert(offsetof(MainPipeRequest, request) == 1);
static_assert(offsetof(MainPipeRequest, clientPipeName) == 4);
static_assert(offsetof(MainPipeRequest, clientKind) == 104);
static_assert(offsetof(MainPipeRequest, event) == 312);
static_assert(sizeof(MainPipeRequest) == 904);

inline constexpr std::uint8_t kNotificationKind = 0x43;  // 'C'

// One packet on a registered client's own pipe: an event, or the answer to its registration
// (then the first u32 of `event` is the result: 0 accepted, 2 refused for incompatible
// controllers, other values refused).
struct AenNotification {
  std::uint8_t kind;              // 0: 0x43
  std::uint8_t reserved1[3];      // 1
  std::uint32_t eventSize;        // 4: 592 for an event
  AenEventRecord event;           // 8
  std::uint8_t reserved600[432];  // 600
};
static_assert(offsetof(AenNotification, eventSize) == 4);
static_assert(offsetof(AenNotification, event) == 8);
static_assert(sizeof(AenNotification) == 1032);

inline constexpr std::uint8_t kSimRegister = 5;
inline constexpr std::size_t kSimPipeNameSize = 100;
inline constexpr std::uint8_t kSimDeregister = 4;

// Registration and deregistration with the simulator, on the main pipe.
struct SimRegistrationMessage {
  std::uint8_t source;                   // 0: 0x41
  std::uint8_t kind;                     // 1: 5 register, 4 deregister
  std::uint8_t reserved2[106];           // 2
  char readPipeName[kSimPipeNameSize];   // 108: NUL-padded
  char writePipeName[kSimPipeNameSize];  // 208: NUL-padded
  std::uint8_t reserved308[596];         // 308
};
static_assert(offsetof(SimRegistrationMessage, kind) == 1);
static_assert(offsetof(SimRegistrationMessage, readPipeName) == 108);
static_assert(offsetof(SimRegistrationMessage, writePipeName) == 208);
static_assert(sizeof(SimRegistrationMessage) == 904);

inline constexpr std::uint32_t kSimStartSignature = 0x89ABCDEF;
inline constexpr std::uint8_t kSimRequestMarker = 0x50;

// The header of every simulator request and response; the record (or a 4-byte response code)
// follows it.
struct SimMessageHeader {
  std::uint32_t signature;    // 0: 0x89ABCDEF
  std::uint8_t marker;        // 4: 0x50 in requests
  std::uint8_t reserved5[3];  // 5
  std::uint32_t reserved8;    // 8
  std::uint32_t operation;    // 12: the API index
};
static_assert(offsetof(SimMessageHeader, marker) == 4);
static_assert(offsetof(SimMessageHeader, operation) == 12);
static_assert(sizeof(SimMessageHeader) == 16);

#pragma pack(pop)

}  // namespace kad
