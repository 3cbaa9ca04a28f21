// The firmware's event queue: the events each kind of change records, the queue's bound and its
// place in the state file.
#include "emulator/events.h"

#include <functional>
#include <gtest/gtest.h>

#include "emulator/clock.h"
#include "emulator/derive.h"
#include "emulator/scenario/scenario.h"
#include "emulator/state_file.h"
#include "wire/opcodes.h"

namespace emu::test {
namespace {

// raid5-degraded: virtual disk 0 over slots 0-2, slot 2 failed, slot 3 free.
State Degraded() {
  std::vector<State> states;
  std::string error;
  EXPECT_TRUE(LoadScenario("raid5-degraded", &states, &error)) << error;
  // EXPECT_TRUE lets the function go on after a failed load, so at() is used: it throws on an
  // empty list where operator[] would read past the end.
  return states.at(0);
}

// The slot must hold a disk in this state, because the pointer found is dereferenced at once.
std::uint32_t HandleInSlot(const State& state, std::uint8_t slot) {
  return FindDiskInSlot(state, slot)->handle;
}

// Makes the whole change by hand: the disk of slot 3 replaces failed member 2, a task is queued
// and the configuration number moves. The case "rebuild starts" expects one event from all of
// this, so the moved number must not add a general "Configuration changed".
void StartRebuild(State& state) {
  state.arrays[0].members[2] = HandleInSlot(state, 3);
  Task task;
  task.command = wire::kOpRebuildDeviceData;
  task.array_id = state.arrays[0].id;
  task.handle = HandleInSlot(state, 3);
  // With a length of 100, clock ticks equal percent: 24 ticks stay below the first quarter and 30
  // pass it.
  task.duration = 100;
  state.tasks.push_back(task);
  ++state.config_sequence;
}

// The start is not passed to RecordEvents, so the queue is still as the scenario left it. A view
// taken from this state already contains the task, and no later comparison reports its start.
State Rebuilding() {
  State state = Degraded();
  StartRebuild(state);
  return state;
}

// 100 ticks finish the rebuild exactly. Nothing is recorded here either, so cases built on this
// state see only their own change.
State Optimal() {
  State state = Rebuilding();
  AdvanceClock(state, 100);
  return state;
}

// Holds the fields that differ from case to case. The sequence number and the time are worked out
// in the loop instead, and the detail field is checked by the progress test.
struct Expected {
  std::uint32_t type;
  std::uint32_t device_type;
  std::uint32_t code;
  std::uint32_t severity;
  std::string text;
};

// The events are listed in the order they must be recorded, and an empty list means that the
// change must go unreported.
struct Case {
  const char* name;
  State (*base)();
  std::function<void(State&)> change;
  std::vector<Expected> events;
};

TEST(EventsTest, EachChangeRecordsWhatTheFirmwareReports) {
  const Case cases[] = {
      {"rebuild starts",
       Degraded,
       StartRebuild,
       {{7, 1, 9320, 2, "Rebuild of virtual disk 0 started"}}},
      {"a tick short of a quarter", Rebuilding, [](State& s) { AdvanceClock(s, 24); }, {}},
      {"a tick past a quarter",
       Rebuilding,
       [](State& s) { AdvanceClock(s, 30); },
       {{7, 1, 9321, 2, "Rebuild of virtual disk 0 25% done"}}},
      {"one long tick to the end",
       Rebuilding,
       [](State& s) { AdvanceClock(s, 500); },
       {{7, 1, 9321, 2, "Rebuild of virtual disk 0 25% done"},
        {7, 1, 9321, 2, "Rebuild of virtual disk 0 50% done"},
        {7, 1, 9321, 2, "Rebuild of virtual disk 0 75% done"},
        {7, 1, 9322, 2, "Rebuild of virtual disk 0 completed"},
        {9, 1, 9311, 2, "Virtual disk 0 optimal"}}},
      {"ticks after the end", Optimal, [](State& s) { AdvanceClock(s, 10); }, {}},
      {"stopped tasks do not move",
       Rebuilding,
       [](State& s) {
         // 60 ticks would pass the 25% and 50% marks if the task were moving, so the empty list
         // proves that it stood still.
         s.controller.tasks_disabled = true;
         AdvanceClock(s, 60);
       },
       {}},
      // The array falls back to degraded, which the task's failure already says.
      {"the rebuild fails with its target",
       Rebuilding,
       [](State& s) {
         // Progress and failure arrive in one change here. The 25% mark passed on the way must
         // still be reported, and before the failure.
         s.tasks[0].elapsed = 30;
         s.tasks[0].status = TaskStatus::kFailed;
         FindDisk(s, HandleInSlot(s, 3))->state = DiskState::kFailed;
       },
       {{7, 1, 9321, 2, "Rebuild of virtual disk 0 25% done"},
        {7, 1, 9323, 3, "Rebuild of virtual disk 0 failed"},
        {8, 0, 9300, 3, "Physical disk in slot 3 failed"}}},
      {"a member of an optimal array fails",
       Optimal,
       [](State& s) { FindDisk(s, HandleInSlot(s, 0))->state = DiskState::kFailed; },
       {{8, 0, 9300, 3, "Physical disk in slot 0 failed"},
        {9, 1, 9310, 3, "Virtual disk 0 degraded"}}},
      {"a second member of a degraded array goes",
       Degraded,
       [](State& s) { FindDisk(s, HandleInSlot(s, 1))->state = DiskState::kMissing; },
       {{8, 0, 9301, 3, "Physical disk in slot 1 removed"},
        {9, 1, 9312, 3, "Virtual disk 0 failed"}}},
      {"a free disk is taken out",
       Degraded,
       [](State& s) { std::erase_if(s.disks, [](const Disk& d) { return d.slot == 3; }); },
       {{8, 0, 9301, 3, "Physical disk removed"}}},
      {"a failed disk comes back",
       Degraded,
       [](State& s) { FindDisk(s, HandleInSlot(s, 2))->state = DiskState::kActive; },
       {{8, 0, 9302, 2, "Physical disk in slot 2 online"},
        {9, 1, 9311, 2, "Virtual disk 0 optimal"}}},
      {"the array is deleted",
       Degraded,
       [](State& s) {
         // The configuration number moves as well, but the deletion has an event of its own and
         // the general one must not follow it.
         s.arrays.clear();
         ++s.config_sequence;
       },
       {{9, 1, 9314, 2, "Virtual disk 0 deleted"}}},
      {"another configuration change",
       Degraded,
       [](State& s) {
         // A new name has no event of its own, so the moved number is reported as the general
         // configuration change.
         s.arrays[0].name = "Renamed";
         ++s.config_sequence;
       },
       {{9, 2, 9319, 2, "Configuration changed"}}},
      {"a change the firmware does not report",
       Degraded,
       [](State& s) { s.controller.battery.temperature = 40; },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state = c.base();
    const std::uint32_t sequence = state.event_sequence;
    const std::size_t queued = state.events.size();
    // Ties a known controller time to the current clock before the change is made, so the event
    // times checked below rest on a fixed base.
    state.controller.timestamp_ms = 1'800'000'000'000;
    state.controller.timestamp_clock = state.clock;
    // RecordEvents compares this view with the state after the change. Taken any later, the view
    // would already contain the change and no event would come out.
    const EventView before = ViewForEvents(state);
    c.change(state);
    RecordEvents(before, state);
    const std::vector<ControllerEvent> events = EventsAfter(state, sequence);
    // The loop indexes both lists with one counter, so a difference in length has to end the test
    // here.
    ASSERT_EQ(events.size(), c.events.size());
    EXPECT_EQ(state.events.size(), queued + c.events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
      const ControllerEvent& e = events[i];
      // Numbers run on without gaps: after sequence 0, three events get 1, 2 and 3.
      EXPECT_EQ(e.sequence, sequence + i + 1);
      // Events carry whole seconds while the controller's clock counts milliseconds.
      EXPECT_EQ(e.time, ControllerTimeMs(state) / 1000);
      EXPECT_EQ(e.type, c.events[i].type);
      EXPECT_EQ(e.device_type, c.events[i].device_type);
      EXPECT_EQ(e.code, c.events[i].code);
      EXPECT_EQ(e.severity, c.events[i].severity);
      EXPECT_EQ(e.text, c.events[i].text);
      if (e.device_type == 1) {
        EXPECT_EQ(e.device, 0u) << "the virtual disk's id";
      }
    }
  }
}

TEST(EventsTest, ProgressEventsCarryThePercentAndTheDisk) {
  State state = Rebuilding();
  const EventView before = ViewForEvents(state);
  AdvanceClock(state, 60);
  RecordEvents(before, state);
  // A second Rebuilding() supplies the number from before the events, since the one in this state
  // has already moved on.
  const std::vector<ControllerEvent> events = EventsAfter(state, Rebuilding().event_sequence);
  ASSERT_EQ(events.size(), 2u);
  // The detail is the mark that was passed, 25 and then 50, and not the 60% actually reached.
  EXPECT_EQ(events[0].detail, 25);
  EXPECT_EQ(events[1].detail, 50);

  // A task on one disk names the disk by its handle.
  State format = Degraded();
  const EventView idle = ViewForEvents(format);
  Task task;
  task.command = 0x04;
  task.handle = HandleInSlot(format, 3);
  format.tasks.push_back(task);
  RecordEvents(idle, format);
  ASSERT_EQ(format.events.size(), 1u);
  EXPECT_EQ(format.events[0].device_type, 0u);
  EXPECT_EQ(format.events[0].device, task.handle);
  EXPECT_EQ(format.events[0].text, "Format of Physical disk in slot 3 started");
}

TEST(EventsTest, TheQueueKeepsTheNewestAndNeverReusesANumber) {
  State state = Degraded();
  // Each pass changes only the configuration number and so adds one event, ten more than the queue
  // can hold.
  for (std::size_t i = 0; i < kEventQueueCapacity + 10; ++i) {
    const EventView before = ViewForEvents(state);
    ++state.config_sequence;
    RecordEvents(before, state);
  }
  ASSERT_EQ(state.events.size(), kEventQueueCapacity);
  EXPECT_EQ(state.event_sequence, kEventQueueCapacity + 10);
  // Numbers 1 to 10 were pushed out, so the oldest one left is 11 whatever the capacity is.
  EXPECT_EQ(state.events.front().sequence, 11u);
  EXPECT_EQ(state.events.back().sequence, state.event_sequence);
  EXPECT_EQ(EventsAfter(state, 3).size(), kEventQueueCapacity);  // the lost ones are gone
  EXPECT_TRUE(EventsAfter(state, state.event_sequence).empty());
}

TEST(EventsTest, TheQueueIsKeptInTheStateFileAndOldFilesStillLoad) {
  State state = Rebuilding();
  const EventView before = ViewForEvents(state);
  AdvanceClock(state, 100);
  RecordEvents(before, state);
  const StateFileHeader header{7, 3};
  State read;
  StateFileHeader read_header;
  std::string error;
  ASSERT_TRUE(ParseStateFile(FormatStateFile(state, header), &read, &read_header, &error)) << error;
  EXPECT_EQ(read.events, state.events);
  EXPECT_EQ(read.event_sequence, state.event_sequence);

  // A file written before the queue existed: no event lines at all.
  State old = Degraded();
  std::string text = FormatStateFile(old, header);
  // The line must be there before it is erased, because erase() throws when given npos. Finding it
  // also shows that this state has recorded no event yet.
  ASSERT_NE(text.find("event_sequence 0\n"), std::string::npos);
  text.erase(text.find("event_sequence 0\n"), std::string("event_sequence 0\n").size());
  // The last line holds a checksum of the text before it, so it has to be dropped and computed
  // again after the edit. rfind takes the last match, in case the same letters occur earlier.
  text.erase(text.rfind("end "));
  text += "end " + [&] {
    // Room for 16 hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(StateFileChecksum(text)));
    return std::string(hex);
  }() + "\n";
  // The result still holds the events of the first parse, so finding it empty also shows that
  // parsing replaces old contents.
  ASSERT_TRUE(ParseStateFile(text, &read, &read_header, &error)) << error;
  EXPECT_TRUE(read.events.empty());
  EXPECT_EQ(read.event_sequence, 0u);
}

}  // namespace
}  // namespace emu::test
