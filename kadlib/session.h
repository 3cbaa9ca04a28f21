// The library session: opening (KadInit, index 0) and closing (KadTerminate, index 1), the
// simulator flag, controller discovery and the method tables chosen at KadInit.
#pragma once

#include <cstdint>

#include "kadlib/api_entries.h"
#include "kadlib/kadlib.h"

namespace kad {

// The hardware method table: one entry per API index below kApiIndexCount.
extern const ApiFunction kHardwareMethodTable[kApiIndexCount];

StatusCode KadTerminate();

// Sets gConfig.simFlag from "KadSimConf.txt": 0, 0x10000001 when the file holds no SIM_FLAG
// entry, 0x10000002 when the configuration directory is unknown. A missing file leaves the flag 0.
StatusCode KadReadSimFlag();
// For the simulator host, which answers simulator-mode calls through the hardware table of the
// very installation whose flag asks for simulator mode: from now on the flag is 0.
void KadIgnoreSimFlag();

// Probes "\\.\Scsi0:" to "\\.\Scsi15:" and rebuilds the controller tables: 0, 0x10000002,
// 0x10000003 (no controller) or 0x10000010 (only incompatible ones).
StatusCode KadDiscoverController(bool sendEvents);
StatusCode KadInitIOA(std::uint8_t ctlrId);

// Closes the locks of every controller entry.
void KadReleaseControllerTable();

}  // namespace kad
