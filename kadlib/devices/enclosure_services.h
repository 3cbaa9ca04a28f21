// The controller's enclosure and its SCSI Enclosure Services pages: discovery, the one transfer
// helper for both directions, and the walks of the configuration, status and additional element
// status pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kadlib/kadlib.h"
#include "kadlib/transport/configuration.h"

namespace kad {

inline constexpr std::uint8_t kSesSupportedPages = 0x00;
inline constexpr std::uint8_t kSesConfiguration = 0x01;
inline constexpr std::uint8_t kSesEnclosureStatus = 0x02;  // enclosure control when sent
inline constexpr std::uint8_t kSesAdditionalStatus = 0x0A;
inline constexpr std::size_t kSesSupportedPagesSize = 260;
inline constexpr std::size_t kSesPageSize = 1032;
inline constexpr std::size_t kSesPageHeaderSize = 8;
inline constexpr std::size_t kSesDescriptorSize = 4;

// The enclosures of the controller's configuration table (at most one is used), with their
// identity. The table's status when it cannot be read.
StatusCode KadDiscoverEnclosures(std::uint8_t ctlrId, EnclosureList* enclosures);

// Reads page `page` of the enclosure (RECEIVE DIAGNOSTIC RESULTS, the buffer cleared first), or
// with `write` sends `data` (SEND DIAGNOSTIC, page format).
StatusCode KadSesTransfer(std::uint8_t ctlrId, std::uint32_t enclosureHandle, std::uint8_t page,
                          std::span<std::uint8_t> data, bool write);

// Whether the supported pages page (its length in bytes 2-3, the list from byte 4) lists `page`.
bool SesPageListed(std::span<const std::uint8_t> supported, std::uint8_t page);

// The type descriptor headers of the configuration page, after the descriptors of the primary
// and the secondary enclosures; only the headers that lie inside the page are counted.
class SesTypeHeaders {
 public:
  explicit SesTypeHeaders(std::span<const std::uint8_t> configuration);
  std::size_t count() const { return count_; }
  std::uint8_t elementType(std::size_t i) const { return first_[kSesDescriptorSize * i]; }
  std::uint8_t possibleElements(std::size_t i) const { return first_[kSesDescriptorSize * i + 1]; }

 private:
  const std::uint8_t* first_ = nullptr;
  std::size_t count_ = 0;
};

// The offset in the status page of the first element status descriptor of type `type` (after its
// overall descriptor), the types before it stepped over.
std::size_t SesFirstElementOffset(const SesTypeHeaders& types, std::size_t type);

// The offset in the status page of the element status descriptor of element `elementIndex`,
// counted over the elements of every type (the overall ones left out); false when the index
// lies beyond the elements of every type.
bool SesElementStatusOffset(const SesTypeHeaders& types, std::size_t elementIndex,
                            std::size_t* offset);

// The element index the additional element status page gives the SAS device slot `slot`; false
// when no descriptor names it.
bool SesSlotElementIndex(std::span<const std::uint8_t> additional, std::uint8_t slot,
                         std::uint8_t* elementIndex);

}  // namespace kad
