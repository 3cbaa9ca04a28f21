#include "cli/messages.h"

#include <cstdio>

#include "cli/target_ids.h"
#include "platform/log.h"

// Static storage starts it zeroed, so a run in which nothing is stored here takes the table path.
// The first byte alone tells empty from filled.
char gMessageBuffer[kMessageBufferSize];

namespace {

// Rows are found by comparing codes one after another, so gaps and order in the table do no harm;
// with a repeated code, the first row would win.
struct MessageRow {
  StatusCode code;
  const char* text;
};

// Used for codes without a row, for example 0x10000008, which falls between two listed codes. It
// ends in a line break as the table texts do, since the printing code relies on that for the blank
// line after the message.
constexpr const char kDefaultMessage[] = "Velmora controller returned an error.\n";

// The texts are the program's own, byte for byte, trailing blanks included.
constexpr MessageRow kMessages[] = {
    {0x00000000, "Success.\n"},
    {0x10000000, "Velmora controller returned an error.\n"},
    {0x10010000, "RAID Management library (Kadlib) not found.\n"},
    {0x10000001, "Invalid input parameter received. \n"},
    {0x10000002, "Velmora controller returned an error.\n"},
    {0x10000003, "Object not found or in the wrong state to perform the operation requested. \n"},
    {0x10000004, "Unknown error.\n"},
    {0x10000005, "Operation not supported.\n"},
    {0x10000006, "Velmora driver returned an error.\n"},
    {0x10000007, "Operation not permitted.\n"},
    {0x10000009, "Operation timed out.\n"},
    {0x1000000A,
     "One or more Physical Disk(s) currently belongs to an inactive Virtual Disk. Use 'reclaimpd' "
     "command to set disks to Active state.\n"},
    {0x1000000C, "Invalid Candidate for rebuild operation.\n"},
    {0x1000000D,
     "Partition information detected in the specified Virtual Disk. Please use DOS or preboot "
     "applications to delete the Virtual disk.\n"},
    {0x10010001, "RAID Management library (Kadlib) is not responding.\n"},
    {0x10010002, "Invalid command.\n"},
    {0x10010003, "Invalid parameter.\n"},
    {0x10010004, "Insufficient or excessive number of parameters entered.\n"},
    {0x10010005, "Insufficient memory failure.\n"},
    {0x10010006, "Loading object library failed.\n"},
    {0x10010007, "Getting object library procedure failed.\n"},
    {0x10010008, "Invalid command option.\n"},
    {0x10010009, "No background task is running.\n"},
    {0x1001000A, "Invalid operation.\n"},
    {0x1001000B, "Physical Disk not found or Physical Disk is in use.\n"},
    {0x1001000C, "A physical disk with the required status is not available.\n"},
    {0x1001000D, "The Virtual Disk is not found or the operation not allowed.\n"},
    {0x1001000E, "Current Device state does not permit the operation.\n"},
    {0x1001000F, "Specified controller is not found.\n"},
    {0x10010010, "Wrong number of physical disks entered.\n"},
    {0x10010011, "Physical Disk type mismatch.\n"},
    {0x10010012, "Invalid RAID level selected.\n"},
    {0x10010013, "Requested RAID Migration is not allowed.\n"},
    {0x10010014, "Configured Physical Disk is not available.\n"},
    {0x10010015, "Invalid stripe size selected.\n"},
    {0x10010016, "Value is out of range.\n"},
    {0x10010017, "File does not exist.\n"},
    {0x10010018, "No Velmora Controller is attached to the system.\n"},
    {0x10010019, "Loading KadLib failed.\n"},
    {0x1001001A, "Command not supported.\n"},
    {0x1001001B, "Background operation is running on this device.\n"},
    {0x1001001C, "Enclosure not found.\n"},
    {0x1001001E, "Filter value does not match.\n"},
    {0x1001001F, "Invalid candidate physical disk for reclaimpd operation.\n"},
    {0x10010020, "No spare found.\n"},
    {0x10010021, "Specified virtual disk is not a candidate for resync.\n"},
    {0x10010022, "Invalid Candidate for rebuild operation.\n"},
    {0x10010023, "Please enter command arguments.\n"},
    {0x10010024, "Excess argument(s) is provided.\n"},
    {0x10010025, "Invalid Command Id.\n"},
    {0x10010026, "Target Id not found.\n"},
    {0x10010027, "One or more mandatory parameter(s) is missing.\n"},
    {0x10010028, "Duplicate command option is provided.\n"},
    {0x10010029, "Usage of properties option: properties='('<property_list>')'.\n"},
    {0x1001002A, "Invalid command target.\n"},
    {0x1001002B, "Incorrect command target.\n"},
    {0x1001002C, "Invalid target id.\n"},
    {0x1001002D, "Excess parameter(s) is provided.\n"},
    {0x1001002E, "Provide controller Id.\n"},
    {0x1001002F, "Target Device Id not found.\n"},
    {0x10010030, "Invalid Controller ID (should be 0-%d).\n"},
    {0x10010031, "Invalid Virtual Disk ID (should be 0-%d).\n"},
    {0x10010032, "Invalid Virtual Disk ID (should be '*' for create operation).\n"},
    {0x10010033, "Physical Disk could not be found.\n"},
    {0x10010034, "Invalid parameter value.\n"},
    {0x10010035, "Invalid parameter name.\n"},
    {0x10010036, "Invalid property name.\n"},
    {0x10010037, "Duplicate property name.\n"},
    {0x10010039, "The virtual disk name length is out of range(0-16).\n"},
    {0x1001003A, "Invalid parameter length.\n"},
    {0x1001003B, "Duplicate parameter value.\n"},
    {0x1001003C, "Event Log File could not be opened or read. \n"},
    {0x1001003D, "Boot Volume Id is set on Virtual Disk.\n"},
    {0x1001003F, "File does not exist.\n"},
    {0x10010040, "Current Device state does not permit the operation.\n"},
    {0x10010041, "No event entries found matching the given parameters. \n"},
    {0x10010042, "Property not settable or Invalid property name.\n"},
    {0x10010043, "Incorrect command syntax.Target can't be '*'.\n"},
    {0x10010044, "Wrong number of physical disks entered.\n"},
    {0x10010045, "One or more background operations are running on the controller.\n"},
    {0x10010046, "Missing mandatory '=' symbol.\n"},
    {0x10010047, "Command is too long.\n"},
    {0x10010048, "Two or more same input parameters. Discarding.\n"},
    {0x10010049, "Unknown error.\n"},
};

}  // namespace

// Scans the table and returns a pointer to static text, never null; callers must not free or
// change it. Two texts still hold a %d, so a caller that prints the result must fill that in, as
// print_return_code does.
const char* message_text(StatusCode code) {
  for (const MessageRow& row : kMessages) {
    if (row.code == code) return row.text;
  }
  return kDefaultMessage;
}

void print_return_code(StatusCode code) {
  std::printf("\nReturn Code: 0x%04X: ", code);
  if (gMessageBuffer[0] == '\0') {
    const char* text = message_text(code);
    if (code == fe::kInvalidControllerId || code == fe::kInvalidVirtualDiskId) {
      // The only table rows with a conversion: the highest id of the range (a constant text of
      // the table, never outside input).
      const int highest =
          static_cast<int>(code == fe::kInvalidControllerId ? kMaxControllerId : kMaxVirtualDiskId);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      std::snprintf(gMessageBuffer, sizeof gMessageBuffer, text, highest);
#pragma GCC diagnostic pop
    } else {
      std::snprintf(gMessageBuffer, sizeof gMessageBuffer, "%s", text);
    }
    std::printf("%s\n", gMessageBuffer);
    LogMessage(5, "Message : %s", gMessageBuffer);
  } else {
    std::printf("%s\n", gMessageBuffer);
  }
  gMessageBuffer[0] = '\0';
}
