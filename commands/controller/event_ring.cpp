#include "commands/controller/event_ring.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// The digits right after `key`; a number too large for 64 bits saturates.
bool find_key(std::string_view line, std::string_view key, std::uint64_t& value) {
  const std::size_t at = line.find(key);
  if (at == std::string_view::npos) return false;
  std::size_t i = at + key.size();
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return false;
  value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(line[i] - '0');
    value = value > (kSaturated - digit) / 10 ? kSaturated : value * 10 + digit;
  }
  return true;
}

// A record of exactly `size` characters from one line: its text cut or filled with blanks, then
// its line end ("\r\n" or "\n"; a line without one gets "\n").
void fit_record(const std::string& line, std::size_t size, std::string& record) {
  std::size_t textLength = line.size();
  std::string_view lineEnd = "\n";
  if (textLength > 0 && line[textLength - 1] == '\n') {
    --textLength;
    if (textLength > 0 && line[textLength - 1] == '\r') {
      --textLength;
      lineEnd = "\r\n";
    }
  }
  if (lineEnd.size() > size) lineEnd = "\n";
  const std::size_t room = size - lineEnd.size();
  record.assign(line, 0, std::min(textLength, room));
  record.append(room - record.size(), ' ');
  record.append(lineEnd);
}

}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file), buffer_(new char[kBufferSize]) {}

bool LineReader::fill() {
  begin_ = 0;
  end_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
  return end_ > 0;
}

bool LineReader::read_line(std::string& line, std::size_t limit) {
  line.clear();
  bool any = false;
  while (begin_ < end_ || fill()) {
    any = true;
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const void* found = std::memchr(start, '\n', available);
    const std::size_t take =
        found == nullptr ? available
                         : static_cast<std::size_t>(static_cast<const char*>(found) - start) + 1;
    if (line.size() < limit) line.append(start, std::min(take, limit - line.size()));
    begin_ += take;
    position_ += take;
    if (found != nullptr) break;
  }
  return any;
}

std::uint64_t LineReader::count_lines() {
  std::uint64_t lines = 0;
  bool open = false;  // a line has begun that has no line end yet
  while (begin_ < end_ || fill()) {
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    lines += static_cast<std::uint64_t>(std::count(start, start + available, '\n'));
    open = start[available - 1] != '\n';
    begin_ = end_;
    position_ += available;
  }
  return lines + (open ? 1 : 0);
}

bool LineReader::seek(std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ||
      std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
    return false;
  }
  begin_ = end_ = 0;
  position_ = offset;
  return true;
}

bool parse_ring_header(std::string_view line, RingHeader& header) {
  return find_key(line, "RECORD_SIZE=", header.recordSize) &&
         find_key(line, "MAX_NUM_REC=", header.maxRecords) &&
         find_key(line, "FIRST_REC_LOC=", header.firstRecord) &&
         find_key(line, "VALID_RECS=", header.validRecords);
}

StatusCode EventRing::open() {
  std::string line;
  if (!reader_.read_line(line, kMaxHeaderLength + 1)) return fe::kSuccess;  // an empty file
  if (line.size() > kMaxHeaderLength || !parse_ring_header(line, header_)) {
    return fe::kEventLogUnreadable;
  }
  if (header_.recordSize == 0 || header_.recordSize > kMaxHeaderLength) {
    return fe::kEventLogUnreadable;
  }
  headerEnd_ = reader_.position();
  const std::uint64_t records = reader_.count_lines();
  if (header_.validRecords == 0 || records == 0) return fe::kSuccess;
  if (header_.firstRecord == 0 || header_.firstRecord > records) return fe::kEventLogUnreadable;
  if (!reader_.seek(headerEnd_)) return fe::kEventLogUnreadable;
  for (std::uint64_t skipped = 1; skipped < header_.firstRecord; ++skipped) {
    reader_.read_line(line_, 0);
  }
  // One pass of the ring at most: a count beyond the records of the file reads each once.
  remaining_ = std::min(header_.validRecords, records);
  return fe::kSuccess;
}

bool EventRing::next(std::string& record) {
  if (remaining_ == 0) return false;
  const auto size = static_cast<std::size_t>(header_.recordSize);
  if (!reader_.read_line(line_, size + 2)) {
    // Past the last record: the ring goes on with the first, right after the header.
    if (!reader_.seek(headerEnd_) || !reader_.read_line(line_, size + 2)) {
      remaining_ = 0;
      return false;
    }
  }
  --remaining_;
  fit_record(line_, size, record);
  return true;
}
