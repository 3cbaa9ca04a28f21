// The option ROM versions kept in the controller's firmware images, read with READ BUFFER
// (mode 2, data): the BIOS image (buffer 0x0E) holds its version in bytes 1816-1818, the UEFI
// driver image (buffer 0x01, from offset 0x10000) in bytes 46-47.
#include <algorithm>

#include "kadlib/controller/controller_steps.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint8_t kReadBufferData = 2;
inline constexpr std::size_t kImagePieceSize = 8192;
inline constexpr std::uint8_t kBiosBuffer = 0x0E;
inline constexpr std::size_t kBiosVersionAt = 1816;
inline constexpr std::size_t kBiosVersionBytes = 3;
inline constexpr std::uint8_t kUefiBuffer = 0x01;
inline constexpr std::uint32_t kUefiImageOffset = 0x10000;
inline constexpr std::size_t kUefiVersionAt = 46;
inline constexpr std::size_t kUefiVersionBytes = 2;

// One 8192-byte piece of image `bufferId` from `offset`; an allocation failure is 0x10000002.
StatusCode ReadImagePiece(std::uint8_t ctlrId, std::uint8_t bufferId, std::uint32_t offset,
                          ZeroedBuffer& image, wire::IoaStatus* status) {
  if (!image.ok()) return kStatusRequestFailed;
  return KadReadBuffer(ctlrId, offset, image.span(), kReadBufferData, bufferId, status);
}

}  // namespace

StatusCode KadGetControllerBIOSVersion(std::uint8_t ctlrId, ContrProps* props) {
  const platform::FunctionTrace trace(__func__);
  LogMessage(4, "Get Controller BIOS Version");
  ZeroedBuffer image(kImagePieceSize);
  wire::IoaStatus status{};
  // Judged by the status block: a read that reports any adapter status has no version in it.
  if (ReadImagePiece(ctlrId, kBiosBuffer, 0, image, &status) != kStatusSuccess ||
      status.ioasc != 0) {
    LogMessage(2, "read Buffer in Get BIOS version failed");
    return kStatusReadBufferError;
  }
  std::copy_n(image.data() + kBiosVersionAt, kBiosVersionBytes, props->biosVersion);
  return kStatusSuccess;
}

StatusCode KadGetControllerUEFIVersion(std::uint8_t ctlrId, ContrProps* props) {
  const platform::FunctionTrace trace(__func__);
  LogMessage(4, "Get Controller UEFI Version");
  ZeroedBuffer image(kImagePieceSize);
  wire::IoaStatus status{};
  const StatusCode read = ReadImagePiece(ctlrId, kUefiBuffer, kUefiImageOffset, image, &status);
  if (read != kStatusSuccess) {
    LogMessage(2, "read Buffer in Get UEFI version failed");
    return read;
  }
  std::copy_n(image.data() + kUefiVersionAt, kUefiVersionBytes, props->uefiVersion);
  return kStatusSuccess;
}

}  // namespace kad
