// The event log ring "AenEventsLog.log" as dumplog reads it: a header line naming the record
// size, the ring's capacity, the position of the oldest record and the number of valid records,
// then records of one line each. The valid records are read once, oldest first, wrapping from
// the last record of the file to the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/status_codes.h"

// Reads a file in large pieces, line by line; a line is never longer than `limit` bytes, the
// rest of a longer one is stepped over.
class LineReader {
 public:
  explicit LineReader(std::FILE* file);
  // The next line with its line end, if it has one; false at the end of the file.
  bool read_line(std::string& line, std::size_t limit);
  // Lines from here to the end of the file (a last line without a line end counts).
  std::uint64_t count_lines();
  bool seek(std::uint64_t offset);
  std::uint64_t position() const { return position_; }

 private:
  bool fill();

  static constexpr std::size_t kBufferSize = 1 << 16;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t position_ = 0;
};

struct RingHeader {
  std::uint64_t recordSize = 0;
  std::uint64_t maxRecords = 0;
  std::uint64_t firstRecord = 0;
  std::uint64_t validRecords = 0;
};

// The header line holds fewer than 8959 characters, and a record is no longer than it may be.
inline constexpr std::size_t kMaxHeaderLength = 8958;

// Finds the four keys in a header line: false when one is missing or not followed by digits.
bool parse_ring_header(std::string_view line, RingHeader& header);

class EventRing {
 public:
  explicit EventRing(std::FILE* file) : reader_(file) {}
  // Reads and checks the header: 0, or fe::kEventLogUnreadable for a header that lacks a key,
  // names a record size of 0 or above the header limit, or a first record outside the file.
  // An empty file is a ring without records.
  StatusCode open();
  // The next valid record, exactly RECORD_SIZE characters: a shorter line is filled with blanks
  // before its line end (a torn last line gets one), a longer one is cut before it.
  // False after the last valid record.
  bool next(std::string& record);

 private:
  LineReader reader_;
  RingHeader header_;
  std::uint64_t headerEnd_ = 0;
  std::uint64_t remaining_ = 0;
  std::string line_;
};
