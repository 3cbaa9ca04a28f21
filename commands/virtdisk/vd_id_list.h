// The virtual disk id lists of the verbs: GET_VOL_LIST's answer, and the lists of deleted disks
// and of started resyncs that delete and resync hand to their format steps (a count byte, then up
// to 8 ids as 32-bit words: the layout of kad::VdList).
#pragma once

#include <cstdint>
#include <span>

#include "cli/status_codes.h"
#include "kadlib/kadlib.h"

// The listed ids (a count above 8 is read as 8).
std::span<std::uint32_t> listed_vd_ids(kad::VdList& list);
std::span<const std::uint32_t> listed_vd_ids(const kad::VdList& list);
bool vd_is_listed(const kad::VdList& list, std::uint32_t vdId);
// Appends `vdId`; a full list takes no more.
void append_vd_id(kad::VdList& list, std::uint32_t vdId);

// GET_VOL_LIST (index 14) of one controller into `list`.
StatusCode read_vd_list(std::uint8_t ctlrId, kad::VdList& list);
// The request that names one virtual disk of a controller.
kad::DeviceIdRequest vd_device_request(std::uint8_t ctlrId, std::uint32_t vdId);
