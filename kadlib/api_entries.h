// The functions behind the API indices, all with the method table's signature: the caller's input
// and output records (either may be null; each function checks what it needs). Operations that
// have not been built yet are declared here too; the hardware method table names them once they
// exist and answers "not supported" until then.
#pragma once

#include "kadlib/kadlib.h"

namespace kad {

using ApiFunction = StatusCode (*)(void* in, void* out);

StatusCode KadNotSupported(void* in, void* out);

// The trailing number is the function's API index. The indices have gaps (1, 4, 13, 25, 33, 38, 43
// and 52 have no function here), so an index cannot be worked out from a declaration's position.
StatusCode KadInit(void* in, void* out);                   // 0
StatusCode KadGetVersion(void* in, void* out);             // 2
StatusCode KadGetDriverVersion(void* in, void* out);       // 3
StatusCode KadGetContrList(void* in, void* out);           // 5
// Success does not mean that each field was read: a failed inquiry or driver query leaves its
// fields zero and the call goes on.
StatusCode KadGetContrProps(void* in, void* out);          // 6
StatusCode KadSetContrProps(void* in, void* out);          // 7
StatusCode KadUpdateFirmware(void* in, void* out);         // 8
// A success status does not mean an empty configuration. Failed deletes do not change the status,
// so the caller has to look at vdCount and spareCount in the result.
StatusCode KadClearContrConfig(void* in, void* out);       // 9
// Opens the controller and then answers kStatusNotSupported without sending a flush; a null input
// or a failed open is reported with its own status instead.
StatusCode KadFlushContrCache(void* in, void* out);        // 10
// Takes a CtlrIdRequest and ignores `out`, which may therefore be null.
StatusCode KadStopAllContrTasks(void* in, void* out);      // 11
// Answers exactly as KadFlushContrCache does; the call that really sends a stop command is
// KadStopAllContrTasks.
StatusCode KadDisableAllTasks(void* in, void* out);        // 12
StatusCode KadGetVdiskList(void* in, void* out);           // 14
StatusCode KadGetVdiskProps(void* in, void* out);          // 15
StatusCode KadGetAllVdiskProps(void* in, void* out);       // 16
StatusCode KadSetVdiskProps(void* in, void* out);          // 17
StatusCode KadCreateVdisk(void* in, void* out);            // 18
StatusCode KadDeleteVdisk(void* in, void* out);            // 19
StatusCode KadResyncVdisk(void* in, void* out);            // 20
StatusCode KadRebuildVdisk(void* in, void* out);           // 21
StatusCode KadInitializeVolume(void* in, void* out);       // 22
StatusCode KadActivateVdisk(void* in, void* out);          // 23
StatusCode KadGetBadBlockEntries(void* in, void* out);     // 24
StatusCode KadGetPdiskList(void* in, void* out);           // 26
// KadClearMetadata also calls this directly with its own DeviceIdRequest, so a change to the
// records or to the status codes reaches that call too.
StatusCode KadGetPdiskProps(void* in, void* out);          // 27
StatusCode KadGetAllPdiskProps(void* in, void* out);       // 28
StatusCode KadGetHotSpareList(void* in, void* out);        // 29
StatusCode KadCreateHotSpare(void* in, void* out);         // 30
StatusCode KadDeleteHotSpare(void* in, void* out);         // 31
StatusCode KadScanMedia(void* in, void* out);              // 32
StatusCode KadUpdatePdFirmware(void* in, void* out);       // 34
StatusCode KadLocateDevice(void* in, void* out);           // 35
StatusCode KadSetPdiskState(void* in, void* out);          // 36
// Takes a DeviceIdRequest, not a bare controller id, and ignores `out`. A disk in the wrong state
// gets kStatusInvalidPdState before any command is sent.
StatusCode KadClearMetadata(void* in, void* out);          // 37
StatusCode KadGetEnclrList(void* in, void* out);           // 39
StatusCode KadGetEnclrProps(void* in, void* out);          // 40
StatusCode KadGetAllEnclrProps(void* in, void* out);       // 41
StatusCode KadUpdateEnclrFirmware(void* in, void* out);    // 42
// Both records are required; `out` is cleared before the controller is opened, so its old content
// is lost even when the call fails.
StatusCode KadGetBatryProps(void* in, void* out);          // 44
StatusCode KadSendPassThru(void* in, void* out);           // 45
StatusCode KadSendSataPassThru(void* in, void* out);       // 46
StatusCode KadGetLrcDetail(void* in, void* out);           // 47
StatusCode KadGetAllLrcDetail(void* in, void* out);        // 48
StatusCode KadRegisterAen(void* in, void* out);            // 49
StatusCode KadDeregisterAen(void* in, void* out);          // 50
StatusCode KadGetFwErrDetails(void* in, void* out);        // 51
StatusCode KadGetCompositePdId(void* in, void* out);       // 53
StatusCode KadGetHandleFromDeviceId(void* in, void* out);  // 54
StatusCode KadGetDevState(void* in, void* out);            // 55
StatusCode KadGetResourceFlags(void* in, void* out);       // 56
StatusCode KadGetContrDefaults(void* in, void* out);       // 57
StatusCode KadGetCompatVersion(void* in, void* out);       // 58
StatusCode KadGetIncompatContrList(void* in, void* out);   // 59

}  // namespace kad
