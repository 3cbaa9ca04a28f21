// WRITE BUFFER mode 7 (download microcode with offsets and save) to the controller, through its
// own handle, or to a disk. The target assembles the image piece by piece; when the image carries
// the header below and is complete, the target takes the version it names: the controller reports
// it as its firmware version (VPD page 0x03), a disk as its product revision. Images without the
// header are taken as they are and change nothing that is reported.
//
// Image header (16 bytes at offset 0):
//   0-7   "VLMFWIMG"
//   8-11  the image's length in bytes, header included (big-endian)
//   12-15 the version, 4 ASCII characters
#include <algorithm>
#include <string_view>

#include "wire/byte_order.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::uint8_t kModeDownloadWithOffsetsAndSave = 0x07;
constexpr std::string_view kImageMagic = "VLMFWIMG";
constexpr std::size_t kImageHeaderSize = 16;
constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;

FirmwareDownload& DownloadOf(Context& ctx) {
  return ctx.target.kind == TargetKind::kDisk ? ctx.target.disk->download
                                              : ctx.state.controller.download;
}

void Assemble(FirmwareDownload& download, std::span<const std::uint8_t> piece) {
  std::uint64_t hash = download.received == 0 ? kFnvOffsetBasis : download.checksum;
  for (std::uint8_t b : piece) hash = (hash ^ b) * kFnvPrime;
  download.checksum = hash;
  const std::size_t wanted = kImageHeaderSize - std::min(download.header.size(), kImageHeaderSize);
  download.header.insert(
      download.header.end(), piece.begin(),
      piece.begin() + static_cast<std::ptrdiff_t>(std::min(wanted, piece.size())));
  download.received += piece.size();
  ++download.pieces;
}

// The version the image names, once the whole image has arrived; empty otherwise.
std::string CompletedVersion(const FirmwareDownload& download) {
  const Bytes& h = download.header;
  if (h.size() < kImageHeaderSize || !std::equal(kImageMagic.begin(), kImageMagic.end(), h.begin()))
    return {};
  if (download.received != wire::GetBe32(h, 8)) return {};
  return std::string(h.begin() + 12, h.begin() + 16);
}

}  // namespace

Ioasc HandleWriteBuffer(Context& ctx) {
  if (const Ioasc refused = DiskRefusal(ctx); refused != kGood) return refused;
  if (ctx.target.kind == TargetKind::kDisk && ctx.target.disk->state == DiskState::kFailed)
    return kDeviceError;
  const auto cdb = ctx.cdb();
  if (cdb[1] != kModeDownloadWithOffsetsAndSave || cdb[2] != 0) return kInvalidRequest;
  const std::uint32_t offset = wire::GetBe24(cdb, 3);
  const std::size_t length = wire::GetBe24(cdb, 6);
  if (length == 0 || length != ctx.request.data.size()) return kInvalidRequest;
  FirmwareDownload& download = DownloadOf(ctx);
  if (offset == 0) {
    const std::uint32_t installed = download.installed;
    download = FirmwareDownload{};
    download.installed = installed;
  } else if (offset != download.received) {
    return kInvalidRequest;  // a piece out of order: the image cannot be assembled
  }
  Assemble(download, ctx.Parameters(length));
  const std::string version = CompletedVersion(download);
  if (!version.empty()) {
    ++download.installed;
    if (ctx.target.kind == TargetKind::kDisk) {
      ctx.target.disk->revision = version;
    } else {
      ctx.state.controller.firmware_version = version;
    }
  }
  // A 16 MiB image comes in 4096 pieces: writing the state file for each would cost more than
  // the download itself. The pieces in between are assembled in the port's state in memory, which
  // reaches the state file with the next change or when the device is closed; only a new image
  // and a completed one are changes of their own. (Should another process write the state file
  // meanwhile, the progress kept in memory is lost and the next piece is refused as out of order.)
  ctx.changed = offset == 0 || !version.empty();
  return kGood;
}

}  // namespace emu
