// System error numbers reported by the platform services. Both hosts use the Windows values, so
// that the library logs and decides the same way everywhere (for example "busy" is always 170).
#pragma once

#include <cstdint>

namespace platform {

using SysError = std::uint32_t;

inline constexpr SysError kErrorNone = 0;
inline constexpr SysError kErrorFileNotFound = 2;
inline constexpr SysError kErrorPathNotFound = 3;
inline constexpr SysError kErrorAccessDenied = 5;
inline constexpr SysError kErrorInvalidHandle = 6;
inline constexpr SysError kErrorNotEnoughMemory = 8;
inline constexpr SysError kErrorGenFailure = 31;
inline constexpr SysError kErrorSharingViolation = 32;
inline constexpr SysError kErrorInvalidParameter = 87;
inline constexpr SysError kErrorBusy = 170;
inline constexpr SysError kErrorAlreadyExists = 183;
inline constexpr SysError kErrorPipeBusy = 231;
inline constexpr SysError kErrorNoData = 232;
inline constexpr SysError kErrorPipeNotConnected = 233;
inline constexpr SysError kErrorTimeout = 1460;
inline constexpr SysError kErrorIoDevice = 1117;
inline constexpr SysError kErrorBrokenPipe = 109;
inline constexpr SysError kErrorInvalidName = 123;
inline constexpr SysError kErrorNotOwner = 288;
inline constexpr SysError kErrorPipeListening = 536;
inline constexpr SysError kErrorOperationAborted = 995;
inline constexpr SysError kErrorFileTooLarge = 223;
inline constexpr SysError kErrorNotRegularFile = 1920;  // a link, FIFO, device or directory

}  // namespace platform
