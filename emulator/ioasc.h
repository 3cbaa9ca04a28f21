// The adapter status codes (IOASC) the emulated controller answers with. The top byte is the
// sense key; the library passes every code whose sense key is not 0 or 6 up to its caller.
#pragma once

#include <cstdint>

namespace emu {

using Ioasc = std::uint32_t;

inline constexpr Ioasc kGood = 0;
// Sense key 2: the unit cannot take the command now.
inline constexpr Ioasc kNotReadyInitRequired = 0x02040200;  // a stopped volume
// Sense key 4: the device does not answer.
inline constexpr Ioasc kSelectionTimeout = 0x04050000;  // a missing disk
inline constexpr Ioasc kDeviceError = 0x04440000;       // a failed disk
// Sense key 5: requests the controller refuses.
inline constexpr Ioasc kInvalidRequest = 0x05240000;  // request type, packet or command block
inline constexpr Ioasc kInvalidHandle = 0x05250000;
inline constexpr Ioasc kNotAllowedToHandle = 0x05258000;
inline constexpr Ioasc kInvalidParameterList = 0x05260000;
inline constexpr Ioasc kParameterNotSupported = 0x05260100;
inline constexpr Ioasc kParameterValueInvalid = 0x05260200;
inline constexpr Ioasc kCommandSequenceError = 0x052C0000;  // a stale copy of the configuration
// Sense key 7: data protection.
inline constexpr Ioasc kDeviceProtected = 0x07270000;  // a read-write protected disk
inline constexpr Ioasc kVolumeSetNotFunctional = 0x07279600;

// What only a disk answers through the pipe, as its sense key, code and qualifier: the status
// block reports them to the host as the disk's sense data, with kInvalidRequest as the adapter
// status.
inline constexpr Ioasc kInvalidOpcode = 0x05200000;  // an operation code it does not know
inline constexpr Ioasc kLbaOutOfRange = 0x05210000;  // a block beyond its last

}  // namespace emu
