// What the disk-list verbs (assignspare, unassignspare, reclaimpd) share: the disks their pdlist
// parameter names, and the disks that succeeded per controller, which their format steps turn
// into one success record per disk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"
#include "cli/text_helpers.h"
#include "kadlib/kadlib.h"

// "all", or the ids of a comma-separated list in the order given. A list text has at most 127
// characters, and every element takes at least one character and its comma.
struct PdSelection {
  static constexpr std::size_t kMaxElements = kTextSize / 2;
  bool all = false;
  std::size_t count = 0;
  std::uint32_t ids[kMaxElements];
};

// Reads the pdlist parameter whole, before the command makes any library call, so that a bad
// element cannot end a command that has already changed a controller: fe::kInvalidTargetId for
// an element that is not a disk id ("all" inside a list included).
StatusCode read_pd_selection(const ParsedCommand& command, PdSelection& selection);

// The disks of one controller that succeeded (PdOutInfo).
struct PdOutInfo {
  std::uint8_t ctlrId;
  std::uint8_t pdCount;
  std::uint32_t pdIds[kad::kMaxListedDisks];

  bool holds(std::uint32_t id) const;
  // Appends an id not held yet; false when the id was taken before or the list is full. Two
  // texts may name one disk ("0-1" and "00-1"): it is taken once.
  bool add(std::uint32_t id);
};

// The format step of the disk-list verbs: for every listed controller whose entry names it, the
// disks in ascending CompositePdId order, one record of `formatId` each.
StatusCode format_pd_results(ParsedCommand& command, ResultRecordArray& records,
                             std::uint32_t formatId);
