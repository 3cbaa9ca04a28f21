/*
 * Opens the library on an edited scenario and gives tests ways to compare before and after: a
 * configuration snapshot, request counts, and searches of the log and the recorded sleeps. The
 * emulator calls work on the installation in home_, so Open has to come first.
 */
#include "tests/support/kadlib/disk_fixture.h"

#include <algorithm>

#include "emulator/control.h"
#include "emulator/derive.h"

namespace kadlib_test {

void DiskFixture::Open(const std::string& scenario, const std::function<void(emu::State&)>& edit) {
  Install(scenario);
  Modify(0, edit);
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
}

kad::StatusCode DiskFixture::Call(std::int32_t index, void* in, void* out) {
  return KadInvokeMethod(index, in, out);
}

Configuration DiskFixture::CurrentConfiguration() const {
  emu::State state = State(0);
  // State() returned a copy, so zeroing these counts leaves the emulator's own untouched.
  for (emu::Array& array : state.arrays) array.reads = array.writes = 0;
  return {state.config_sequence, state.disks, state.arrays, state.tasks};
}

void DiskFixture::Tick(std::uint64_t ticks) {
  std::string error;
  ASSERT_TRUE(emu::Tick(home_.path(), ticks, &error)) << error;
}

std::uint64_t DiskFixture::IoaCount(std::uint8_t opcode, std::int16_t serviceAction) const {
  return Count(0, emu::CounterKey(emu::CounterKind::kIoa, opcode, serviceAction));
}

std::uint32_t DiskFixture::DiskHandle(std::uint8_t slot) const {
  const emu::State state = State(0);
  const emu::Disk* disk = emu::FindDiskInSlot(state, slot);
  // Returns 0 for an empty slot without failing the test.
  return disk != nullptr ? disk->handle : 0;
}

bool DiskFixture::LoggedSince(std::size_t mark, const std::string& text) const {
  const std::vector<std::string> lines = LogLines();
  // The mark is clamped so that a log with fewer lines than it gives an empty range: mark 12 with
  // 9 lines starts at the end and finds nothing. Only a whole line equal to `text` matches.
  return std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())),
                   lines.end(), text) != lines.end();
}

bool DiskFixture::Slept(std::uint32_t ms) {
  const std::vector<std::uint32_t> sleeps = Sleeps();
  return std::find(sleeps.begin(), sleeps.end(), ms) != sleeps.end();
}

}  // namespace kadlib_test
