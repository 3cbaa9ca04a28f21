// The library's version (index 2) and the miniport driver's version (index 3).
#include <cstring>
#include <string_view>

#include "kadlib/api_entries.h"
#include "kadlib/controller/library_version.h"
#include "kadlib/controller_access.h"
#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

struct BuildDate {
  std::uint8_t day;
  std::uint8_t month;  // 1-12; 0 when the month name is unknown
  std::uint16_t year;
};

constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Skips everything that is not a digit, so a padded day such as "  7" gives 7; text without digits
// gives 0.
constexpr unsigned ParseNumber(std::string_view text) {
  unsigned value = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// "Mmm dd yyyy": the month name, the day (padded with a blank) and the year.
constexpr BuildDate ParseBuildDate(std::string_view text) {
  BuildDate date{};
  for (std::size_t i = 0; i < std::size(kMonths); ++i) {
    if (text.substr(0, 3) == kMonths[i]) date.month = static_cast<std::uint8_t>(i + 1);
  }
  // In "May  7 2010" characters 3 to 5 are "  7" and the year starts at character 7. The
  // initializer of kBuildDate is constexpr, so text too short for these offsets stops the build
  // instead of throwing at run time.
  date.day = static_cast<std::uint8_t>(ParseNumber(text.substr(3, 3)));
  date.year = static_cast<std::uint16_t>(ParseNumber(text.substr(7)));
  return date;
}

constexpr BuildDate kBuildDate = ParseBuildDate(kLibraryBuildDate);
// Ties the parsed date to fixed numbers: changing kLibraryBuildDate alone breaks the build until
// this line is changed too.
static_assert(kBuildDate.day == 7 && kBuildDate.month == 5 && kBuildDate.year == 2010);
// Guards the memcpy in KadGetVersion, which copies sizeof(kLibraryName) bytes into the name field.
static_assert(sizeof(kLibraryName) <= sizeof(LibVersion::name));

inline constexpr std::size_t kDriverVersionSize = 24;

}  // namespace

StatusCode KadGetVersion(void* /*in*/, void* out) {
  const platform::FunctionTrace trace(__func__);
  auto* version = static_cast<LibVersion*>(out);
  if (version == nullptr) return kStatusInvalidInput;
  *version = {};
  LogMessage(4, "--- Get Kadlib Version");
  version->buildDay = kBuildDate.day;
  version->buildMonth = kBuildDate.month;
  version->buildYear = kBuildDate.year;
  version->version = kLibraryVersionWord;
  std::memcpy(version->name, kLibraryName, sizeof(kLibraryName));
  return kStatusSuccess;
}

StatusCode KadGetDriverVersion(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  auto* record = static_cast<DriverVersionRecord*>(out);
  if (request == nullptr || record == nullptr) return kStatusInvalidInput;
  *record = {};
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    static_assert(sizeof(record->driverVersion) == kDriverVersionSize);
    const Cdb cdb{wire::kQueryDriverVersion};
    return ztv_query_driver(ctlrId, ControllerDevice(ctlrId), cdb, record->driverVersion);
  });
}

}  // namespace kad
