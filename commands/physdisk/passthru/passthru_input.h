// What the two pass-through verbs make of their parameters: the command bytes from hexadecimal
// text, the ATA registers of a FIS, the data size, and the data file in both directions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>

#include "cli/parsed_command.h"
#include "cli/status_codes.h"
#include "commands/physdisk/param_text.h"
#include "kadlib/kadlib.h"
#include "platform/file.h"

// The text in pairs from its start, each pair one byte (first character the high digit); a pair
// with any other character than a hexadecimal digit, the lone last character of an odd-length
// text among them, gives 0xFF. Bytes the text does not reach are 0; text beyond them is ignored.
void hex_text_to_bytes(std::string_view text, std::span<std::uint8_t> bytes);

// The ATA registers of a Register Host-to-Device FIS (its first 16 bytes as four words, each most
// significant byte first) into the request: features, count, LBA low, mid and high as pairs with
// the extended byte high, device and command.
void fis_to_registers(std::span<const std::uint8_t, 16> fis, kad::AtaPassThruRequest& request);

// The PROTOCOL byte (EXTEND always set; non-data without data, else PIO in or out) and the flags
// byte (T_LENGTH in the sector count, T_DIR set for a read with data).
std::uint8_t ata_protocol_byte(bool read, std::uint32_t size);
std::uint8_t ata_flags_byte(bool read, std::uint32_t size);

// The parameters both verbs take.
struct PassThruInput {
  bool read = true;  // mode=read: from the disk into the file
  std::uint32_t size = 0;
  ParamText file{};
};

// Reads mode, size and file. A size that is not a decimal number within the library's limit of
// one command (16 MiB) gives fe::kInvalidParameterValue: nothing is opened or allocated for it.
StatusCode read_passthru_input(const ParsedCommand& command, PassThruInput& input);

using DataFile = platform::File;

// A read creates (or empties) the file to write the data into; a write opens it to read from.
DataFile open_data_file(const PassThruInput& input);

// The data buffer of `size` bytes, zeroed; for a write filled with up to `size` bytes of the file
// (a shorter file leaves the rest zero). Null when it cannot be had.
std::unique_ptr<std::uint8_t[]> make_data_buffer(const PassThruInput& input, std::FILE* file);

// After a successful read: the `size` bytes into the file. fe::kFileDoesNotExist when they could
// not all be written.
StatusCode store_read_data(const PassThruInput& input, const std::uint8_t* data, DataFile file);
