// Status codes of the front end. Every routine of the program returns a StatusCode: 0 is success,
// a value below 0x10000000 is an adapter status passed up from a controller, 0x1000xxxx are the
// management library's codes and 0x1001xxxx (below) are the front end's own.
#pragma once

#include <cstdint>

using StatusCode = std::uint32_t;

namespace fe {

// Callers compare with this value rather than testing a sign, because StatusCode is unsigned and
// an adapter failure is a small positive number.
inline constexpr StatusCode kSuccess = 0x00000000;
// Codes at or above this value come from the library or the front end, never from a controller.
inline constexpr StatusCode kFirstLibraryCode = 0x10000000;

// The codes rise from here with three gaps: 0x1001001D, 0x10010038 and 0x1001003E have no name in
// this list, so a table indexed by the low 16 bits has to allow for them.
inline constexpr StatusCode kLibraryNotFound = 0x10010000;
inline constexpr StatusCode kLibraryNotResponding = 0x10010001;
inline constexpr StatusCode kInvalidCommand = 0x10010002;
inline constexpr StatusCode kInvalidParameter = 0x10010003;
inline constexpr StatusCode kWrongParameterCount = 0x10010004;
// clearcfg allocates with nothrow and returns this on null, so running short of memory ends the
// command with a status and not with an exception.
inline constexpr StatusCode kOutOfMemory = 0x10010005;
inline constexpr StatusCode kLoadingObjectLibraryFailed = 0x10010006;
inline constexpr StatusCode kGettingLibraryProcedureFailed = 0x10010007;
inline constexpr StatusCode kInvalidCommandOption = 0x10010008;
inline constexpr StatusCode kNoTaskRunning = 0x10010009;
inline constexpr StatusCode kInvalidOperation = 0x1001000A;
inline constexpr StatusCode kPhysicalDiskNotFound = 0x1001000B;
inline constexpr StatusCode kNoDiskWithRequiredStatus = 0x1001000C;
inline constexpr StatusCode kVirtualDiskNotFound = 0x1001000D;
inline constexpr StatusCode kDeviceStateForbids = 0x1001000E;
// The controller handler returns this for a named controller that is absent from a list with
// entries; an empty list gives kNoControllerAttached. showversion gets neither, since it goes on
// without a list.
inline constexpr StatusCode kControllerNotFound = 0x1001000F;
inline constexpr StatusCode kWrongDiskCount = 0x10010010;
inline constexpr StatusCode kDiskTypeMismatch = 0x10010011;
inline constexpr StatusCode kInvalidRaidLevel = 0x10010012;
inline constexpr StatusCode kRaidMigrationNotAllowed = 0x10010013;
inline constexpr StatusCode kConfiguredDiskNotAvailable = 0x10010014;
inline constexpr StatusCode kInvalidStripeSize = 0x10010015;
inline constexpr StatusCode kValueOutOfRange = 0x10010016;
inline constexpr StatusCode kFileDoesNotExist = 0x10010017;
inline constexpr StatusCode kNoControllerAttached = 0x10010018;
inline constexpr StatusCode kLoadingKadLibFailed = 0x10010019;
// run_verb returns this when the verb has no table entry, and also when its entry has no execute
// routine.
inline constexpr StatusCode kCommandNotSupported = 0x1001001A;
inline constexpr StatusCode kBackgroundOperationRunning = 0x1001001B;
inline constexpr StatusCode kEnclosureNotFound = 0x1001001C;
inline constexpr StatusCode kFilterValueMismatch = 0x1001001E;
inline constexpr StatusCode kInvalidReclaimCandidate = 0x1001001F;
inline constexpr StatusCode kNoSpareFound = 0x10010020;
inline constexpr StatusCode kNotResyncCandidate = 0x10010021;
inline constexpr StatusCode kNotRebuildCandidate = 0x10010022;
inline constexpr StatusCode kNoArguments = 0x10010023;
inline constexpr StatusCode kExcessArguments = 0x10010024;
inline constexpr StatusCode kInvalidCommandId = 0x10010025;
inline constexpr StatusCode kTargetIdNotFound = 0x10010026;
inline constexpr StatusCode kMandatoryParameterMissing = 0x10010027;
inline constexpr StatusCode kDuplicateOption = 0x10010028;
inline constexpr StatusCode kPropertiesOptionUsage = 0x10010029;
inline constexpr StatusCode kInvalidCommandTarget = 0x1001002A;
inline constexpr StatusCode kIncorrectCommandTarget = 0x1001002B;
inline constexpr StatusCode kInvalidTargetId = 0x1001002C;
inline constexpr StatusCode kExcessParameters = 0x1001002D;
inline constexpr StatusCode kControllerIdMissing = 0x1001002E;
inline constexpr StatusCode kDeviceIdMissing = 0x1001002F;
inline constexpr StatusCode kInvalidControllerId = 0x10010030;
inline constexpr StatusCode kInvalidVirtualDiskId = 0x10010031;
inline constexpr StatusCode kCreateNeedsStarId = 0x10010032;
// The outcome of a search among ids the caller supplies (find_pd_index). It is a different value
// from kPhysicalDiskNotFound, so a test for one does not catch the other.
inline constexpr StatusCode kPhysicalDiskNotInList = 0x10010033;
inline constexpr StatusCode kInvalidParameterValue = 0x10010034;
inline constexpr StatusCode kInvalidParameterName = 0x10010035;
inline constexpr StatusCode kInvalidPropertyName = 0x10010036;
inline constexpr StatusCode kDuplicatePropertyName = 0x10010037;
// The value is shared with kEventTimeMismatch below, so a message lookup needs to know which
// command returned it, and one switch cannot hold a case for each name.
inline constexpr StatusCode kVirtualDiskNameLength = 0x10010039;
// dumplog gives the same code to an event record without a time and to one outside the window.
inline constexpr StatusCode kEventTimeMismatch = 0x10010039;
inline constexpr StatusCode kInvalidParameterLength = 0x1001003A;
inline constexpr StatusCode kDuplicateParameterValue = 0x1001003B;
inline constexpr StatusCode kEventLogUnreadable = 0x1001003C;
inline constexpr StatusCode kBootVolumeSet = 0x1001003D;
// A separate value from kFileDoesNotExist (0x10010017); code that reacts to an absent file by
// status has to test both.
inline constexpr StatusCode kFileMissing = 0x1001003F;
inline constexpr StatusCode kDeviceStateForbidsOperation = 0x10010040;
inline constexpr StatusCode kNoMatchingEvents = 0x10010041;
inline constexpr StatusCode kPropertyNotSettable = 0x10010042;
// clearcfg returns this for the all-controllers target before its first library call, so no
// configuration has been touched by then.
inline constexpr StatusCode kStarTargetRefused = 0x10010043;
// parse_pd_list also returns this when a list names more disks than the caller's array holds; the
// ids that fitted are already stored at that point.
inline constexpr StatusCode kWrongDiskCountForRaid = 0x10010044;
inline constexpr StatusCode kControllerTasksRunning = 0x10010045;
inline constexpr StatusCode kMissingEqualsSign = 0x10010046;
inline constexpr StatusCode kCommandTooLong = 0x10010047;
inline constexpr StatusCode kDuplicateParameter = 0x10010048;
// The clearcfg format step returns this when it finds no result block from the execute step.
inline constexpr StatusCode kUnknownError = 0x10010049;

}  // namespace fe
