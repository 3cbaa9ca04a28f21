#include "commands/physdisk/passthru/passthru_input.h"

#include <cstring>
#include <new>

#include "cli/text_helpers.h"
#include "platform/log.h"

namespace {

constexpr std::uint8_t kExtend = 0x01;
constexpr std::uint8_t kNonData = 3;
constexpr std::uint8_t kPioDataIn = 4;
constexpr std::uint8_t kPioDataOut = 5;
constexpr std::uint8_t kLengthInSectorCount = 0x02;
constexpr std::uint8_t kTransferToHost = 0x08;

std::uint16_t register_pair(std::uint8_t extended, std::uint8_t current) {
  return static_cast<std::uint16_t>(extended << 8 | current);
}

}  // namespace

void hex_text_to_bytes(std::string_view text, std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = 2 * i;
    if (at >= text.size()) {
      bytes[i] = 0;
      continue;
    }
    const char low = at + 1 < text.size() ? text[at + 1] : '\0';
    const int value = hex_byte_value(text[at], low);
    bytes[i] = value < 0 ? 0xFF : static_cast<std::uint8_t>(value);
  }
}

void fis_to_registers(std::span<const std::uint8_t, 16> fis, kad::AtaPassThruRequest& request) {
  request.command = fis[1];
  request.device = fis[4];
  request.features = register_pair(fis[8], fis[0]);
  request.lbaHigh = register_pair(fis[9], fis[5]);
  request.lbaMid = register_pair(fis[10], fis[6]);
  request.lbaLow = register_pair(fis[11], fis[7]);
  request.count = register_pair(fis[14], fis[15]);
}

std::uint8_t ata_protocol_byte(bool read, std::uint32_t size) {
  const std::uint8_t protocol = size == 0 ? kNonData : read ? kPioDataIn : kPioDataOut;
  return static_cast<std::uint8_t>(protocol << 1 | kExtend);
}

std::uint8_t ata_flags_byte(bool read, std::uint32_t size) {
  return read && size != 0 ? kLengthInSectorCount | kTransferToHost : kLengthInSectorCount;
}

StatusCode read_passthru_input(const ParsedCommand& command, PassThruInput& input) {
  input.read = std::strcmp(param_text(command, "mode").c_str(), "read") == 0;
  input.file = param_text(command, "file");
  const ParamText size = param_text(command, "size");
  // parse_decimal saturates: any number beyond 32 bits is beyond the limit as well.
  if (!parse_decimal(size.c_str(), input.size) || input.size > kad::kMaxPassThruDataLength) {
    LogMessage(2, "ERROR : Invalid data size:%s", size.c_str());
    return fe::kInvalidParameterValue;
  }
  return fe::kSuccess;
}

DataFile open_data_file(const PassThruInput& input) {
  return DataFile(std::fopen(input.file.c_str(), input.read ? "wb" : "rb"));
}

std::unique_ptr<std::uint8_t[]> make_data_buffer(const PassThruInput& input, std::FILE* file) {
  std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[input.size]());
  if (data != nullptr && !input.read) std::fread(data.get(), 1, input.size, file);
  return data;
}

StatusCode store_read_data(const PassThruInput& input, const std::uint8_t* data, DataFile file) {
  const bool written = std::fwrite(data, 1, input.size, file.get()) == input.size;
  // The file's own close reports a write the system could not complete.
  if (std::fclose(file.release()) != 0 || !written) {
    LogMessage(2, "ERROR : Failed to write the data file. File path:%s", input.file.c_str());
    return fe::kFileDoesNotExist;
  }
  return fe::kSuccess;
}
