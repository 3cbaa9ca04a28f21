// The helpers that fill a physical disk's PdProps, each from one source and for a disk given by
// its ResourceHandle. A helper that cannot read its source leaves its fields as they were (zero)
// and returns the failure, which the callers log and otherwise ignore.
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

// peripheralType, productRevision and the inquiry bytes 20-22, from the standard inquiry data
// (through the controller). 0x10000004 for the controller's own handle.
StatusCode KadPdStdInquiry(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props);
// sizeGB, maxLba and blockLength read through the controller; actualSizeGB through the pipe.
StatusCode KadFillPDSizeDetails(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props);
// pfaCount: the parameters of the informational exceptions log page.
StatusCode KadFillPFAErrorDetails(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props);
// linkSpeed, sasAddress and sasAddressCount from the controller's redundancy information.
StatusCode KadFillRedundancyInfo(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props);
// formFactor from VPD page 0xB1 (through the pipe). 0x10000001 for the controller's own handle.
StatusCode KadGetFormFactor(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props);
// interfaceType, mediaType and the bytes at offsets 73, 162 and 164, from the disk's
// configuration table entry.
StatusCode KadFillConfigEntryPDInfo(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props);

}  // namespace kad
