// libFuzzer target for the event service's ring file reader: any file in the ring's place must be
// either taken as it is or moved aside, and what the service then writes must read back whole,
// with the record just added counted.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/dravo-evtd/event_ring.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

const std::string& Path() {
  static const std::string path = "/tmp/evtd-ring-fuzz-" + std::to_string(getpid()) + ".log";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(Path().c_str(), "wb");
  require(file != nullptr);
  require(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
  evtd::RecordLine line;
  std::memset(line, 'x', sizeof line);
  line[sizeof line - 1] = '\n';
  std::uint32_t before = 0;
  {
    evtd::EventRing ring;
    std::string note;
    require(ring.Open(Path(), 4, note));
    before = ring.header().valid;
    require(ring.Append(line));
  }
  evtd::EventRing again;
  std::string note;
  require(again.Open(Path(), 4, note) && note.empty());
  const std::uint32_t capacity = again.header().capacity;
  require(again.header().valid == (before == capacity ? capacity : before + 1));
  std::remove(Path().c_str());
  std::remove((Path() + ".bad").c_str());
  return 0;
}
