#include "tools/dravo-evtd/event_ring.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace evtd {
namespace {

// Takes the digits straight after the first occurrence of the key and leaves value alone on
// failure. Testing the limit after each digit keeps the 64-bit sum from overflowing, however long
// the number is.
bool ReadKey(std::string_view line, std::string_view key, std::uint32_t& value) {
  const std::size_t at = line.find(key);
  if (at == std::string_view::npos) return false;
  std::size_t i = at + key.size();
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return false;
  std::uint64_t number = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    number = number * 10 + static_cast<std::uint64_t>(line[i] - '0');
    if (number > UINT32_MAX) return false;
  }
  value = static_cast<std::uint32_t>(number);
  return true;
}

long Offset(std::uint32_t position) {
  return static_cast<long>(position) * static_cast<long>(kRecordSize);
}

}  // namespace

bool ParseRingHeader(const char* line, std::size_t length, RingHeader& header) {
  const std::string_view text(line, length);
  return ReadKey(text, "RECORD_SIZE=", header.recordSize) &&
         ReadKey(text, "MAX_NUM_REC=", header.capacity) &&
         ReadKey(text, "FIRST_REC_LOC=", header.first) &&
         ReadKey(text, "VALID_RECS=", header.valid);
}

EventRing::~EventRing() {
  if (file_ != nullptr) std::fclose(file_);
}

bool EventRing::Open(const std::string& path, std::uint32_t capacity, std::string& note) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "r+b");
  if (file_ != nullptr && Check(note)) return true;
  // A missing file skips this block and leaves note as it was. The file is closed and an older
  // .bad file removed first, because Windows renames neither an open file nor onto an existing
  // name.
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
    const std::string aside = path + ".bad";
    std::remove(aside.c_str());
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
      note = "cannot move the unreadable event log aside: " + path;
      return false;
    }
    note += "; moved aside to " + aside;
  }
  header_ = RingHeader{static_cast<std::uint32_t>(kRecordSize), capacity, 1, 0};
  return Create(note);
}

bool EventRing::Create(std::string& note) {
  file_ = std::fopen(path_.c_str(), "w+b");
  if (file_ == nullptr || !WriteHeader()) {
    note = "cannot create the event log " + path_;
    return false;
  }
  return true;
}

// The header must say what the file holds: the record size we write, a place and count within
// the capacity, and every counted record a whole line that is there.
bool EventRing::Check(std::string& note) {
  char line[kRecordSize];
  RingHeader header;
  if (std::fread(line, 1, kRecordSize, file_) != kRecordSize ||
      !ParseRingHeader(line, kRecordSize, header)) {
    note = "event log header unreadable";
    return false;
  }
  if (header.recordSize != kRecordSize || header.capacity == 0 || header.first == 0 ||
      header.first > header.capacity || header.valid > header.capacity) {
    note = "event log header out of range";
    return false;
  }
  for (std::uint32_t i = 0; i < header.valid; ++i) {
    // Positions count from 1, so the sum is done from 0 and shifted back: with first 999 and
    // capacity 1000, the third record (i = 2) is (998 + 2) % 1000 + 1 = 1.
    const std::uint32_t position = (header.first - 1 + i) % header.capacity + 1;
    if (std::fseek(file_, Offset(position), SEEK_SET) != 0 ||
        std::fread(line, 1, kRecordSize, file_) != kRecordSize || line[kRecordSize - 1] != '\n' ||
        std::memchr(line, '\n', kRecordSize - 1) != nullptr) {
      note = "event log record " + std::to_string(position) + " is not whole";
      return false;
    }
  }
  header_ = header;
  return true;
}

bool EventRing::WriteLine(std::uint32_t position, const char* line) {
  return std::fseek(file_, Offset(position), SEEK_SET) == 0 &&
         std::fwrite(line, 1, kRecordSize, file_) == kRecordSize && std::fflush(file_) == 0;
}

bool EventRing::WriteHeader() {
  RecordLine line;
  std::memset(line, ' ', kRecordSize);
  const int used =
      std::snprintf(line, kRecordSize,
                    "RECORD_SIZE=%" PRIu32 " MAX_NUM_REC=%" PRIu32 " FIRST_REC_LOC=%" PRIu32
                    " VALID_RECS=%" PRIu32,
                    header_.recordSize, header_.capacity, header_.first, header_.valid);
  // Overwrites the terminator snprintf left, so that the line holds only text and padding up to
  // its newline.
  line[used] = ' ';
  line[kRecordSize - 1] = '\n';
  return WriteLine(0, line);
}

bool EventRing::Append(const RecordLine& line) {
  if (file_ == nullptr) return false;
  if (header_.valid == header_.capacity) {
    const std::uint32_t oldest = header_.first;
    header_.first = header_.first % header_.capacity + 1;
    --header_.valid;
    if (!WriteHeader() || !WriteLine(oldest, line)) return false;
  } else {
    const std::uint32_t next = (header_.first - 1 + header_.valid) % header_.capacity + 1;
    if (!WriteLine(next, line)) return false;
  }
  ++header_.valid;
  return WriteHeader();
}

}  // namespace evtd
