// Firmware download to the controller (index 8) and to one physical disk (index 34): the image is
// read whole from its file and written in 4096-byte pieces with WRITE BUFFER mode 7 (download
// microcode with offsets and save), each at its byte offset, once TEST UNIT READY has shown the
// target ready. The start, a failed piece and the end are reported as fabricated events.
#include <cstdio>
#include <cstring>
#include <memory>

#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/global_config.h"
#include "kadlib/links/fabricated_event.h"
#include "platform/function_trace.h"
#include "platform/progress.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "wire/opcodes.h"
#include "platform/file.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kPieceSize = 4096;
// WRITE BUFFER carries the offset in 24 bits: the last piece of the largest image the download
// can address starts at 0xFFF000 and ends at 16 MiB.
inline constexpr long kMaxImageSize = 0x1000000;
inline constexpr std::uint8_t kModeDownloadWithOffsetsAndSave = 0x07;

enum class FirmwareTarget { kController, kDisk };

// The fabricated events of one kind of download: object kind 7, the device type and severity
// the table gives each occasion.
struct DownloadEvents {
  std::uint32_t deviceType;
  std::uint32_t started;
  std::uint32_t failed;
  std::uint32_t failedSeverity;
  std::uint32_t completed;
  const char* startedText;
  const char* failedText;
  const char* completedText;
};

inline constexpr DownloadEvents kControllerEvents = {
    .deviceType = kEventDeviceController,
    .started = 9115,
    .failed = 9117,
    .failedSeverity = 3,
    .completed = 9116,
    .startedText = "Firmware update started",
    .failedText = "Firmware update failed",
    .completedText = "Firmware update completed",
};
inline constexpr DownloadEvents kDiskEvents = {
    .deviceType = kEventDevicePhysicalDisk,
    .started = 9130,
    .failed = 9132,
    .failedSeverity = 2,
    .completed = 9131,
    .startedText = "PD Firmware update started",
    .failedText = "PD Firmware update Failed",
    // The disk's completion text is ours to choose: it answers the started and failed texts.
    .completedText = "PD Firmware update completed",
};

void SendDownloadEvent(std::uint8_t ctlrId, std::uint32_t deviceId, const DownloadEvents& events,
                       std::uint32_t code, std::uint32_t severity, const char* text) {
  KadCreateFabricatedEvent(ctlrId, deviceId, kEventOperationProgress, events.deviceType, 0, 0,
                           severity, code, text);
}

// File names are terminated inside their 256-byte field and hold 1 to 255 characters.
bool IsValidFileName(const char (&name)[kMaxFileNameLength + 1]) {
  const std::size_t length = strnlen(name, sizeof(name));
  return length != 0 && length <= kMaxFileNameLength;
}

struct FirmwareImage {
  ZeroedBuffer bytes{0};
  std::uint32_t size = 0;
  std::uint16_t pieceCount = 0;
};

// Reads the whole image into memory.
StatusCode ReadImage(const char* fileName, FirmwareTarget target, FirmwareImage* image) {
  const platform::File file(std::fopen(fileName, "rb"));
  if (!file) {
    LogMessage(2, "Failed to open file.\n");
    return kStatusRequestFailed;
  }
  long size = -1;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
    LogMessage(2, "ERROR : Failed to get the size of the firmware file");
    return kStatusRequestFailed;
  }
  if (target == FirmwareTarget::kController) {
    LogMessage(4, "Firmware File Size: %d bytes", static_cast<int>(size));
  } else {
    LogMessage(4, "PD Firmware File Size: %d bytes", static_cast<int>(size));
  }
  // A larger image would need offsets WRITE BUFFER cannot carry: they would wrap and overwrite
  // the start of the image, so it is refused before anything is sent.
  if (size > kMaxImageSize) {
    LogMessage(2,
               "ERROR : Firmware image of %ld bytes exceeds the %ld bytes a download can address",
               size, kMaxImageSize);
    return kStatusInvalidInput;
  }
  image->size = static_cast<std::uint32_t>(size);
  image->bytes = ZeroedBuffer(image->size == 0 ? 1 : image->size);
  if (!image->bytes.ok()) {
    LogMessage(2, "calloc failed : Insufficient memory\n");
    return kStatusRequestFailed;
  }
  if (std::fread(image->bytes.data(), 1, image->size, file.get()) != image->size) {
    LogMessage(2, "ERROR : Failed to read the firmware file");
    return kStatusRequestFailed;
  }
  // In 32 bits and kept in 16, as the count is: an empty image has no piece at all.
  image->pieceCount = static_cast<std::uint16_t>((image->size - 1u) / kPieceSize + 1u);
  LogMessage(4, "Write Operation count: %d", image->pieceCount);
  return kStatusSuccess;
}

StatusCode SendWriteBuffer(std::uint8_t ctlrId, std::uint32_t handle, std::uint32_t offset,
                           std::span<std::uint8_t> piece) {
  const platform::FunctionTrace trace(__func__);
  Cdb cdb{wire::kOpWriteBuffer, kModeDownloadWithOffsetsAndSave};
  wire::PutBe24(cdb, 3, offset);
  wire::PutBe24(cdb, 6, static_cast<std::uint32_t>(piece.size()));
  wire::IoaStatus status{};
  return ztv_ioctl(ControllerDevice(ctlrId), handle, cdb, wire::kRequestScsi, piece, kDataOut,
                   &status);
}

// TEST UNIT READY, the started event, every piece in order, then the completed event; the first
// failing piece sends the failed event and ends the download with its status.
StatusCode DownloadImage(std::uint8_t ctlrId, std::uint32_t handle, std::uint32_t deviceId,
                         FirmwareImage& image, FirmwareTarget target) {
  const DownloadEvents& events =
      target == FirmwareTarget::kController ? kControllerEvents : kDiskEvents;
  const StatusCode ready = KadSendTUR(ctlrId, handle);
  if (ready != kStatusSuccess) return ready;
  SendDownloadEvent(ctlrId, deviceId, events, events.started, 2, events.startedText);
  LogMessage(4, " Ready to FW Download .");
  if (target == FirmwareTarget::kController) LogMessage(4, "Test Unit successful\n");

  std::uint32_t offset = 0;
  for (std::uint16_t piece = 0; piece < image.pieceCount; ++piece) {
    LogMessage(4, "Write Operation Number: %d ", piece);
    const std::uint32_t length = piece + 1 == image.pieceCount ? image.size - offset : kPieceSize;
    const StatusCode status =
        SendWriteBuffer(ctlrId, handle, offset, {image.bytes.data() + offset, length});
    if (status != kStatusSuccess) {
      LogMessage(2, "--- Error in FW Download");
      SendDownloadEvent(ctlrId, deviceId, events, events.failed, events.failedSeverity,
                        events.failedText);
      return status;
    }
    LogMessage(4, " FW Download going on ");
    offset += length;
    platform::ReportProgress("Firmware download", offset, image.size);
  }
  SendDownloadEvent(ctlrId, deviceId, events, events.completed, 2, events.completedText);
  return kStatusSuccess;
}

// The controller's own handle: its first configuration table entry of type 1.
StatusCode ControllerTarget(std::uint8_t ctlrId, std::uint32_t* handle) {
  auto table = MakeZeroed<wire::ConfigTable>();
  if (!table) return kStatusRequestFailed;
  const StatusCode status = KadGetConfigTbl(ctlrId, table.get());
  if (status != kStatusSuccess) {
    LogMessage(2, " KadGetConfigTbl Failed.");
    return status;
  }
  for (std::size_t i = 0; i < wire::ConfigEntryCount(*table); ++i) {
    if (table->entries[i].entryType == wire::kEntryOtherDevice) {
      *handle = table->entries[i].resourceHandle;
      return kStatusSuccess;
    }
  }
  return kStatusRequestFailed;
}

// The disk's handle; a disk the controller does not know is not found.
StatusCode DiskTarget(std::uint8_t ctlrId, std::uint32_t compositePdId, std::uint32_t* handle) {
  if (KadCompPdIdToResHandle(ctlrId, compositePdId, handle) != kStatusSuccess) {
    return kStatusNotFound;
  }
  return kStatusSuccess;
}

// Both downloads: inside the controller's frame, the image is read whole, then the target's
// handle is found and the image sent to it.
StatusCode UpdateFirmware(std::uint8_t ctlrId, const char (&fileName)[kMaxFileNameLength + 1],
                          FirmwareTarget target, std::uint32_t deviceId) {
  if (!IsValidFileName(fileName)) return kStatusInvalidInput;
  return InControllerFrame(ctlrId, [&](std::uint8_t) -> StatusCode {
    FirmwareImage image;
    if (StatusCode s = ReadImage(fileName, target, &image); s != kStatusSuccess) return s;
    std::uint32_t handle = 0;
    StatusCode found;
    if (target == FirmwareTarget::kController) {
      LogMessage(4, "Flashing firmware image. Please wait...\n");
      found = ControllerTarget(ctlrId, &handle);
    } else {
      found = DiskTarget(ctlrId, deviceId, &handle);
    }
    if (found != kStatusSuccess) return found;
    return DownloadImage(ctlrId, handle, deviceId, image, target);
  });
}

}  // namespace

StatusCode KadUpdateFirmware(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const CtlrFwRequest*>(in);
  if (request == nullptr) return kStatusInvalidInput;
  return UpdateFirmware(request->ctlrId, request->fileName, FirmwareTarget::kController,
                        kNoDeviceId);
}

StatusCode KadUpdatePdFirmware(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const PdFwRequest*>(in);
  if (request == nullptr) return kStatusInvalidInput;
  return UpdateFirmware(request->ctlrId, request->fileName, FirmwareTarget::kDisk,
                        request->compositePdId);
}

}  // namespace kad
