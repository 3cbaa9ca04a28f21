// ATA PASS-THROUGH (16) to a SATA disk through the pipe: the ATA commands a management tool
// sends to such a disk. IDENTIFY DEVICE answers the 512-byte identify data of the disk's
// identity; READ and WRITE SECTORS (EXT) move the disk's own blocks by PIO; SMART READ DATA a
// data structure without attributes; SMART RETURN STATUS, CHECK POWER MODE and the cache flushes
// complete without data. The disk aborts any other command, which the controller reports as an
// ATA device status error. SAS disks do not translate ATA commands and refuse the block.
#include <algorithm>
#include <numeric>
#include <string_view>

#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/disk_media.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr Ioasc kAtaDeviceStatusError = 0x04448700;
constexpr std::size_t kSectorSize = 512;

constexpr std::uint8_t kIdentifyDevice = 0xEC;
constexpr std::uint8_t kSmart = 0xB0;
constexpr std::uint8_t kSmartReadData = 0xD0;
constexpr std::uint8_t kSmartReturnStatus = 0xDA;
constexpr std::uint8_t kCheckPowerMode = 0xE5;
constexpr std::uint8_t kFlushCache = 0xE7;
constexpr std::uint8_t kFlushCacheExt = 0xEA;
constexpr std::uint8_t kReadSectors = 0x20;
constexpr std::uint8_t kReadSectorsExt = 0x24;
constexpr std::uint8_t kWriteSectors = 0x30;
constexpr std::uint8_t kWriteSectorsExt = 0x34;
constexpr std::uint8_t kPioDataIn = 4;
constexpr std::uint8_t kPioDataOut = 5;
constexpr std::uint8_t kLbaMode = 0x40;  // device register

// ATA words are little-endian.
void PutWord(Bytes& d, std::size_t word, std::uint16_t v) { wire::PutLe16(d, 2 * word, v); }

// ATA strings: space padded, the two characters of each word swapped.
void PutAtaString(Bytes& d, std::size_t first_word, std::size_t words, std::string_view text) {
  for (std::size_t i = 0; i < 2 * words; ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    d[2 * first_word + (i ^ 1)] = static_cast<std::uint8_t>(c);
  }
}

// Byte 511 makes the 512 bytes add up to 0 (modulo 256).
void SealChecksum(Bytes& d) {
  const unsigned sum = std::accumulate(d.begin(), d.end() - 1, 0u);
  d[511] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

std::uint16_t SataGenerations(std::uint8_t link_rate) {
  switch (link_rate) {
    case 8:
      return 0x0002;  // 1.5 Gb/s
    case 9:
      return 0x0006;  // and 3.0 Gb/s
    default:
      return 0x000E;  // and 6.0 Gb/s
  }
}

Bytes IdentifyData(const Disk& disk) {
  Bytes d(kSectorSize, 0);
  PutWord(d, 0, 0x0040);  // fixed device, ATA
  PutAtaString(d, 10, 10, disk.serial);
  PutAtaString(d, 23, 4, disk.revision);
  PutAtaString(d, 27, 20, disk.ata_model);
  PutWord(d, 47, 0x8010);
  PutWord(d, 49, 0x0F00);  // LBA and DMA supported
  PutWord(d, 53, 0x0007);
  const auto sectors28 =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(disk.blocks, 0x0FFFFFFF));
  PutWord(d, 60, static_cast<std::uint16_t>(sectors28));
  PutWord(d, 61, static_cast<std::uint16_t>(sectors28 >> 16));
  PutWord(d, 75, 31);  // queue depth 32
  PutWord(d, 76, SataGenerations(disk.link_rate));
  PutWord(d, 80, 0x03F0);  // ATA/ATAPI-4 to ACS-2
  PutWord(d, 83, 0x4400);  // 48-bit addresses supported
  PutWord(d, 86, 0x0400);  // and enabled
  for (std::size_t i = 0; i < 4; ++i)
    PutWord(d, 100 + i, static_cast<std::uint16_t>(disk.blocks >> (16 * i)));
  if (disk.block_size > kSectorSize) {
    PutWord(d, 106, 0x5000);  // logical sectors longer than 256 words
    const std::uint32_t words = disk.block_size / 2;
    PutWord(d, 117, static_cast<std::uint16_t>(words));
    PutWord(d, 118, static_cast<std::uint16_t>(words >> 16));
  } else {
    PutWord(d, 106, 0x4000);
  }
  for (std::size_t i = 0; i < 4 && 2 * i + 1 < disk.wwn.size(); ++i)
    PutWord(d, 108 + i, wire::GetBe16(disk.wwn, 2 * i));
  PutWord(d, 168, disk.form_factor & 0x0F);
  PutWord(d, 217, disk.rotation_rate);
  d[510] = 0xA5;  // integrity word signature
  SealChecksum(d);
  return d;
}

Bytes SmartData() {
  Bytes d(kSectorSize, 0);
  PutWord(d, 0, 0x0010);  // data structure revision
  d[362] = 0x82;          // off-line data collection completed
  d[368] = 0x03;          // SMART enabled, error logging supported
  SealChecksum(d);
  return d;
}

// The registers of the command block, each pair's extended (previous) byte first.
struct SectorRange {
  std::uint64_t lba;
  std::uint64_t count;
};

SectorRange RangeOf(std::span<const std::uint8_t> cdb, bool extended) {
  if (!extended) {
    const std::uint64_t lba = (std::uint64_t{cdb[13] & 0x0Fu} << 24) |
                              (std::uint64_t{cdb[12]} << 16) | (std::uint64_t{cdb[10]} << 8) |
                              cdb[8];
    return {lba, cdb[6] == 0 ? 256u : cdb[6]};
  }
  const std::uint64_t lba = (std::uint64_t{cdb[11]} << 40) | (std::uint64_t{cdb[9]} << 32) |
                            (std::uint64_t{cdb[7]} << 24) | (std::uint64_t{cdb[12]} << 16) |
                            (std::uint64_t{cdb[10]} << 8) | cdb[8];
  const std::uint64_t count = wire::GetBe16(cdb, 5);
  return {lba, count == 0 ? 65536u : count};
}

// READ and WRITE SECTORS (EXT): PIO in the direction of the command, addressed by LBA; a block
// whose protocol or direction does not fit the command is refused as it stands.
Ioasc TransferSectors(Context& ctx, bool write, bool extended) {
  const auto cdb = ctx.cdb();
  const std::uint8_t protocol = (cdb[1] >> 1) & 0x0F;
  if (protocol != (write ? kPioDataOut : kPioDataIn) || ctx.request.data_out != write)
    return kInvalidRequest;
  if ((cdb[13] & kLbaMode) == 0) return kAtaDeviceStatusError;  // no CHS addressing here
  const SectorRange range = RangeOf(cdb, extended);
  if (const Ioasc refused = DiskTransferRefusal(ctx, range.lba, range.count); refused != kGood)
    return refused;
  if (write) {
    WriteDiskBlocks(ctx, range.lba);
  } else {
    ReadDiskBlocks(ctx, range.lba);
  }
  return kGood;
}

Ioasc DataIn(Context& ctx, const Bytes& data) {
  if (ctx.request.data_out) return kInvalidRequest;
  return ctx.Answer(data, data.size());
}

}  // namespace

Ioasc HandleAtaPassThrough16(Context& ctx) {
  if (const Ioasc refused = DiskRefusal(ctx); refused != kGood) return refused;
  const Disk& disk = *ctx.target.disk;
  if (!IsSataInterface(disk.interface)) return kNotAllowedToHandle;
  if (disk.state == DiskState::kFailed) return kDeviceError;
  const auto cdb = ctx.cdb();
  const std::uint8_t features = cdb[4];
  switch (cdb[14]) {
    case kIdentifyDevice:
      return DataIn(ctx, IdentifyData(disk));
    case kSmart:
      if (features == kSmartReadData) return DataIn(ctx, SmartData());
      return features == kSmartReturnStatus ? kGood : kAtaDeviceStatusError;
    case kReadSectors:
      return TransferSectors(ctx, false, false);
    case kReadSectorsExt:
      return TransferSectors(ctx, false, true);
    case kWriteSectors:
      return TransferSectors(ctx, true, false);
    case kWriteSectorsExt:
      return TransferSectors(ctx, true, true);
    case kCheckPowerMode:
    case kFlushCache:
    case kFlushCacheExt:
      return kGood;
    default:
      return kAtaDeviceStatusError;
  }
}

}  // namespace emu
