// The texts of the controller's adapter status codes (IOASC) and API index 51. The first two
// hexadecimal digits of a code are the sense key, then the additional sense code, its qualifier
// and a controller-specific refinement; an "n" in a key matches any digit.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "kadlib/api_entries.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {
namespace {

// One row of the lookup table: a pattern of eight characters and the text returned for it.
// Hexadecimal letters in a key must be upper case, because the code is printed with upper-case
// digits and compared character by character. The lower-case "n" can therefore never be mistaken
// for a digit.
struct AdapterStatusText {
  // Eight pattern characters and the terminating NUL; the remaining bytes are zero and are never
  // compared.
  char key[12];
  // Points to a string literal, so it stays valid for the life of the process. The lookup copies
  // it into the caller's buffer and does not hand out the pointer.
  const char* text;
};

// In table order: the first matching key wins.
constexpr AdapterStatusText kAdapterStatusTexts[] = {
    {"02040100", "Not Ready, Logical Unit in Process of Becoming Ready"},
    {"02040200", "Not Ready, Initializing Command Required"},
    {"02040400", "Not Ready, Format in Progress"},
    {"02040C00", "Not Ready, Logical Unit Not Accessible, Target Port in Unavailable State"},
    {"02048000", "Not Ready, IOA Reset Required"},
    {"023F0000", "Not Ready, synchronization required"},
    {"02408500", "Not Ready, IOA microcode download required"},
    {"025A0000", "Not Ready, Client issued IOA Shutdown command"},
    {"03110B00", "Medium Error, data unreadable, recommend reassignment"},
    {"03110C00",
     "Medium Error, data unreadable, do not reassign (e.g., IOA assigned logically bad sector)"},
    {"03310000", "Medium Error, media corrupted"},
    {"04050000",
     "Hardware Error, IOA cannot communicate with the device (selection timeout / not connected)"},
    {"04080000", "Hardware Error, device bus error"},
    {"04080100", "Hardware Error, IOA timed out the device / IOA command"},
    {"04088000", "Hardware Error, device bus is not functioning"},
    {"04088100", "Hardware Error, device bus fabric error"},
    {"04118000", "Hardware Error, IOA reserved area data check"},
    {"04118100", "Hardware Error, IOA reserved area invalid data pattern"},
    {"04118200", "Hardware Error, IOA reserved area LRC error"},
    {"04320000", "Hardware Error, reassignment space exhausted"},
    {"04330000", "Hardware Error, data transfer underlength error"},
    {"04338000", "Hardware Error, data transfer overlength error"},
    {"04418000", "Hardware Error, PCI Bus Error"},
    {"04440000", "Hardware Error, device error"},
    {"04448200", "Hardware Error, IOA error"},
    {"04448300", "Hardware Error, undefined device response"},
    {"04448400", "Hardware Error, IOA microcode error"},
    {"044485nn", "Hardware Error, device bus status error (ss = SCSI status byte)"},
    {"04448600", "Hardware Error, IOA error requiring IOA Reset to recover"},
    {"04448700", "Hardware Error, ATA Device Status Error"},
    {"04449200", "Hardware Error, hard Cache Feature Card Battery error"},
    {"0444A000",
     "Hardware Error, previously missing or failed device detected but has been significantly "
     "altered"},
    {"0444A200",
     "Hardware Error, encountered a data check on a read or write performed to a sector just after "
     "that sector was reassigned"},
    {"0444A300",
     "Hardware Error, encountered a LRC error on read to a sector just after that sector was "
     "written"},
    {"044A0000", "Hardware Error, device bus error, Message or Command phase"},
    {"044A80nn",
     "Hardware Error, SAS Command or Task Management Function failed (cc = Response Code)"},
    {"04670400",
     "Hardware Error, different device detected at Resource Address of previously failed device "
     "however the new device can not be utilized"},
    {"04678000", "Hardware Error, Invalid Configuration, Invalid multi adapter configuration"},
    {"04678100",
     "Hardware Error, configuration error, incorrect connection between cascaded enclosures"},
    {"04678200", "Hardware Error, configuration error, connections exceed IOA design limits"},
    {"04678300", "Hardware Error, configuration error, incorrect multipath connection"},
    {"04678400",
     "Hardware Error, configuration error, VolumeSets exceeds max allowed configuration limits"},
    {"04679000", "Hardware Error, unsupported enclosure function"},
    {"046E0000", "Hardware Error, command to logical unit failed"},
    {"05240000", "Illegal Request, invalid request type or request packet"},
    {"05250000", "Illegal Request, invalid resource handle"},
    {"05258000", "Illegal Request, commands not allowed to this resource handle"},
    {"05258100", "Illegal Request, command not allowed to a secondary adapter"},
    {"05260000", "Illegal Request, invalid field in parameter list"},
    {"05260100", "Illegal Request, parameter not supported"},
    {"05260200", "Illegal Request, parameter value invalid"},
    {"052C0000", "Illegal Request, command sequence error"},
    {"052C8000",
     "Illegal Request, command sequence error, attempt to access a dual adapter advanced function "
     "LUN when dual adapter advanced function is disabled"},
    {"07270000",
     "Data Protect, device is read / write protected by the IOA due to a failure on a different "
     "device"},
    {"07278000",
     "Data Protect, device is attached to an IOA which does not support a needed attribute which "
     "was supported by a previous IOA that the device was attached to"},
    {"07278100", "Data Protect, NVRAM mirroring prohibited due to IOA data contents"},
    {"07278200",
     "Data Protect, NVRAM mirroring prohibited due to Cache Feature Card data contents"},
    {"07278400", "Data Protect, array is short 2 or more devices and only 1 device is present"},
    {"07278500",
     "Data Protect, array is short 2 or more devices and 2 or more devices for the array are "
     "present"},
    {"07278600", "Data Protect, exposed array is short a required device"},
    {"07278700", "Data Protect, array member(s) not at required Resource Addresses"},
    {"07278800",
     "Data Protect, Resource Address of exposed mode device conflicts with another array"},
    {"07278900",
     "Data Protect, exposed mode device found at different Resource Address and not a member of "
     "this array"},
    {"07278A00", "Data Protect, array is missing a device and parity is out of sync"},
    {"07278B00", "Data Protect, maximum number of arrays already exist"},
    {"07278C00", "Data Protect, cannot locate cache data for device(s)"},
    {"07278D00", "Data Protect, cache data exists for device(s) that have changed"},
    {"07278F00", "Data Protect, IOA is out of free device identifiers"},
    {"07279100",
     "Data Protect, detection of a device which either requires or might best be made useable for "
     "this IOA by the performing of a format has occurred"},
    {"07279200",
     "Data Protect, creation of an exposed mode device for an array would cause IOA to exceed its "
     "maximum number of devices"},
    {"07279600",
     "Data Protect, missing an array out of a volume set, the volume set is not functional"},
    {"07279700", "Data Protect, single device for a volume set, all other devices are missing."},
    {"07279800", "Data Protect, multiple devices for a volume set, multiple devices missing"},
    {"07279900", "Data Protect, maximum number of Volume Sets already exists"},
    {"07279A00", "Data Protect, other Volume Set problem"},
    {"07279B00", "Data Protect, Volume Set Initialization in progress"},
    {"08nnnnnn", "Blank Check"},
    {"09nnnnnn", "Vendor Specific"},
    {"0Annnnnn", "Copy Aborted"},
    {"0B260000", "Aborted Command, invalid descriptor"},
    {"0B530200", "Aborted Command, Medium Removal Prevented"},
    {"0B5A0000", "Aborted Command, command terminated by Host"},
    {"0B5B8000", "Aborted Command, Insufficient resources to complete request"},
    {"0Cnnnnnn", "Equal"},
    {"0Dnnnnnn", "Volume Overflow"},
    {"0Ennnnnn", "Miscompare"},
    {"0Fnnnnnn", "Reserved"},
};
// Pins the number of rows, so that a row lost or added by accident stops the build. Change the
// number together with the table.
static_assert(std::size(kAdapterStatusTexts) == 87);

// Compares position by position and stops at the first difference. Both arguments must have at
// least eight characters; nothing here checks their length.
bool KeyMatches(const char* key, const char* digits) {
  for (int i = 0; i < 8; ++i) {
    // An "n" in the key skips the comparison for that position only. For "044485nn" and the code
    // 04448502, the first six characters must be equal and the last two are ignored. "08nnnnnn"
    // likewise covers 08000000 to 08FFFFFF.
    if (key[i] != 'n' && key[i] != digits[i]) return false;
  }
  return true;
}

}  // namespace

// Turns the code into eight hexadecimal digits and scans the table for the first key that matches
// them. For 0x04080100 the digits are "04080100": the key "04080000" fails at the sixth digit, the
// next key "04080100" matches, and the caller receives the text about the IOA timing out the
// device or command. `in` must point to four readable bytes and `out` to a whole FwErrText.
StatusCode KadGetFwErrDetails(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  auto* result = static_cast<FwErrText*>(out);
  // Cleared before the search, so a code without a match returns an empty text and not what the
  // caller's buffer held before.
  std::memset(result->text, 0, sizeof(result->text));

  std::uint32_t code;
  // The code is taken in the byte order of the host. Copying the bytes puts no alignment
  // requirement on `in`, which a cast to a 32-bit pointer would.
  std::memcpy(&code, in, sizeof(code));
  // Eight digits and the terminating NUL.
  char digits[9];
  // The precision of 8 keeps leading zeros. The value 0x2040100 has to become "02040100"; printed
  // as "2040100" it would be shifted by one position against the keys and match none of the rows
  // meant for it.
  std::snprintf(digits, sizeof(digits), "%.8X", code);
  LogMessage(4, " KadGetFwErrDetails :%s", digits);

  // A linear scan, which makes the row order part of the result. A specific key added later must
  // stand before a wildcard key that covers it: "08110000" placed after "08nnnnnn" would never be
  // reached.
  for (const AdapterStatusText& entry : kAdapterStatusTexts) {
    if (KeyMatches(entry.key, digits)) {
      // Copies the text as it stands and cuts it if it is longer than the field, always with a
      // terminating NUL. Digits matched by an "n" are not filled in: for 04448502 the text still
      // reads "ss = SCSI status byte", and a caller that wants the value must take it from the low
      // byte of the code.
      std::snprintf(result->text, sizeof(result->text), "%s", entry.text);
      return kStatusSuccess;
    }
  }
  // Exact keys have no fallback to their sense key: 02040300 shares its first five digits with
  // several rows and still ends here with an empty text.
  return kStatusNotFound;
}

}  // namespace kad
