// The enclosure list (index 39), one enclosure's properties (40), the properties of all of them
// (41) and the enclosure firmware download, which the controller does not offer (42). The
// property calls only read: no lock, the device opened shared. A failed SES page read never
// fails them: the identity is returned and the element groups stay zero.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/devices/enclosure_services.h"
#include "platform/function_trace.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

// The SES element type each group of EnclProps collects, in record order.
inline constexpr std::uint8_t kGroupElementTypes[kEnclosureGroups] = {
    0x01,  // device slot
    0x02,  // power supply
    0x18,  // SAS expander
    0x03,  // cooling
    0x04,  // temperature sensor
    0x12,  // voltage sensor
    0x13,  // current sensor
    0x08,  // controller electronics
};

// The group of an element type, or kEnclosureGroups for a type the record does not collect.
std::size_t GroupOf(std::uint8_t elementType) {
  for (std::size_t g = 0; g < kEnclosureGroups; ++g) {
    if (kGroupElementTypes[g] == elementType) return g;
  }
  return kEnclosureGroups;
}

void FillIdentity(const std::uint8_t* inquiry, std::uint32_t handle, EnclProps* props) {
  std::memcpy(props->productId, inquiry + 16, sizeof(props->productId));
  std::memcpy(props->vendorId, inquiry + 8, sizeof(props->vendorId));
  std::memcpy(props->model, inquiry + 20, sizeof(props->model));
  std::memcpy(props->serialNumber, inquiry + 36, sizeof(props->serialNumber));
  std::memcpy(props->firmwareLevel, inquiry + 32, sizeof(props->firmwareLevel));
  props->resHandle = handle;
}

// The element types of the configuration page and their status descriptors, walked together.
// A type listed twice adds to its group.
void FillGroups(std::span<const std::uint8_t> configuration, std::span<const std::uint8_t> status,
                EnclProps* props) {
  const SesTypeHeaders types(configuration);
  for (std::size_t t = 0; t < types.count(); ++t) {
    const std::size_t g = GroupOf(types.elementType(t));
    if (g == kEnclosureGroups) {
      LogMessage(4, "INF: Device ID not recognized");
      continue;
    }
    EnclElementGroup& group = props->groups[g];
    const std::size_t first = SesFirstElementOffset(types, t);
    for (std::size_t e = 0; e < types.possibleElements(t); ++e) {
      const std::size_t at = first + kSesDescriptorSize * e;
      if (group.count < kStatusesPerGroup && at < status.size()) {
        group.status[group.count] = status[at] & 0x0F;
      }
      if (group.count < 0xFF) ++group.count;
    }
  }
}

// The element groups from pages 0x01 and 0x02, when the enclosure lists both.
void FillElementGroups(std::uint8_t ctlrId, std::uint32_t enclosure, EnclProps* props) {
  ZeroedBuffer supported(kSesSupportedPagesSize);
  ZeroedBuffer configuration(kSesPageSize);
  ZeroedBuffer status(kSesPageSize);
  if (!supported.ok() || !configuration.ok() || !status.ok()) return;
  if (KadSesTransfer(ctlrId, enclosure, kSesSupportedPages, supported.span(), false) !=
      kStatusSuccess) {
    LogMessage(2, "ERROR :  Failed to query Supported Pages");
    return;
  }
  if (!SesPageListed(supported.span(), kSesConfiguration) ||
      !SesPageListed(supported.span(), kSesEnclosureStatus)) {
    LogMessage(2, "ERROR :  Essential Pages not supported , unable to get all properties");
    return;
  }
  if (KadSesTransfer(ctlrId, enclosure, kSesConfiguration, configuration.span(), false) !=
      kStatusSuccess) {
    LogMessage(2, "ERROR :  Failed to query Cofiguration Page");
    return;
  }
  if (KadSesTransfer(ctlrId, enclosure, kSesEnclosureStatus, status.span(), false) !=
      kStatusSuccess) {
    LogMessage(2, "ERROR :  Failed to query Status Page");
    return;
  }
  FillGroups(configuration.span(), status.span(), props);
}

void FillEnclosureProps(std::uint8_t ctlrId, const EnclosureList& enclosures, std::size_t index,
                        EnclProps* props) {
  FillIdentity(enclosures.inquiry[index], enclosures.handles[index], props);
  FillElementGroups(ctlrId, enclosures.handles[index], props);
}

// The shared frame of the three read-only calls: input checks, the open and the discovery.
template <typename Request, typename Output, typename Work>
StatusCode WithEnclosures(void* in, void* out, Work&& work) {
  const auto* request = static_cast<const Request*>(in);
  auto* output = static_cast<Output*>(out);
  if (request == nullptr || output == nullptr) return kStatusInvalidInput;
  std::memset(output, 0, sizeof(*output));
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    EnclosureList enclosures{};
    status = KadDiscoverEnclosures(ctlrId, &enclosures);
    if (status != kStatusSuccess) return status;
    return work(ctlrId, *request, enclosures, output);
  });
}

}  // namespace

StatusCode KadGetEnclrList(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  return WithEnclosures<CtlrIdRequest, EnclList>(
      in, out,
      [](std::uint8_t, const CtlrIdRequest&, const EnclosureList& enclosures, EnclList* list) {
        list->enclCount = enclosures.count;
        for (std::uint8_t i = 0; i < enclosures.count; ++i) list->enclosureId[i] = i;
        return kStatusSuccess;
      });
}

StatusCode KadGetEnclrProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  return WithEnclosures<EnclRequest, EnclProps>(
      in, out,
      [](std::uint8_t ctlrId, const EnclRequest& request, const EnclosureList& enclosures,
         EnclProps* props) {
        if (request.enclosureId >= enclosures.count) {
          LogMessage(2, "ERROR : Enclosure : %d Could Not be located", request.enclosureId);
          return kStatusNotFound;
        }
        FillEnclosureProps(ctlrId, enclosures, request.enclosureId, props);
        return kStatusSuccess;
      });
}

StatusCode KadGetAllEnclrProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  return WithEnclosures<CtlrIdRequest, AllEnclProps>(
      in, out,
      [](std::uint8_t ctlrId, const CtlrIdRequest&, const EnclosureList& enclosures,
         AllEnclProps* all) {
        if (enclosures.count == 0) return kStatusSuccess;
        FillEnclosureProps(ctlrId, enclosures, 0, &all->encl[0]);
        all->enclCount = 1;
        LogMessage(4, "INFO: Found Max Supported Enclosures, Not Looking for more enclosures now");
        return kStatusSuccess;
      });
}

StatusCode KadUpdateEnclrFirmware(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const EnclFwRequest*>(in);
  if (request == nullptr) return kStatusInvalidInput;
  const std::size_t length = strnlen(request->fileName, sizeof(request->fileName));
  if (length == 0 || length > kMaxFileNameLength) return kStatusInvalidInput;
  return InControllerFrame(request->ctlrId, [](std::uint8_t) { return kStatusNotSupported; });
}

}  // namespace kad
