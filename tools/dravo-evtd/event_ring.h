// The event log ring "AenEventsLog.log": a header line and fixed-length record lines, the valid
// ones starting at FIRST_REC_LOC and wrapping round after the last. The header is as long as a
// record, so that every line sits at a fixed place.
//
// A kill at any moment leaves a ring that reads back whole: a record is written before the header
// that counts it, and a full ring first gives up its oldest record (header), then overwrites it
// (record), then counts the new one (header). Each of these is one write of one line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/dravo-evtd/ring_record.h"

namespace evtd {

inline constexpr std::uint32_t kDefaultCapacity = 1000;

struct RingHeader {
  std::uint32_t recordSize = 0;
  std::uint32_t capacity = 0;
  std::uint32_t first = 0;  // from 1
  std::uint32_t valid = 0;
};

// Reads the four keys of a header line, in any order, each followed by a decimal number. False
// when one is missing.
bool ParseRingHeader(const char* line, std::size_t length, RingHeader& header);

class EventRing {
 public:
  EventRing() = default;
  ~EventRing();
  EventRing(const EventRing&) = delete;
  EventRing& operator=(const EventRing&) = delete;

  // Opens the ring at `path`, or creates one of `capacity` records. A file that does not read
  // back whole is moved aside to `path` + ".bad" (said in `note`) and a new ring begins. An
  // existing ring keeps its own capacity. False, with the reason in `note`, when the file cannot
  // be made.
  bool Open(const std::string& path, std::uint32_t capacity, std::string& note);
  // Adds a record, the oldest giving way when the ring is full: false when a write failed.
  bool Append(const RecordLine& line);
  const RingHeader& header() const { return header_; }

 private:
  bool Create(std::string& note);
  bool Check(std::string& note);
  bool WriteLine(std::uint32_t position, const char* line);
  bool WriteHeader();

  std::string path_;
  std::FILE* file_ = nullptr;
  RingHeader header_;
};

}  // namespace evtd
