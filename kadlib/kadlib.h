// KadLib, the RAID management library: its single entry point, the API indices, the status codes
// and every record that crosses KadInvokeMethod.
//
// Records are owned and zeroed by the caller and filled by the library. They are byte layouts:
// little-endian, packed, every byte without a meaning zero. The offsets are binding because the
// simulator link moves the records unchanged, so each one is pinned below.
//
// Records that carry a pointer or a callback hold it in a pointer-sized field; on this 64-bit build
// such fields are 8 bytes wide and 8-aligned. Where a 32-bit build of the same record would lay the
// fields out differently, the comment of the record gives the 32-bit offsets.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// The build sets KADLIB_API to the host's export attribute while it builds the library.
#ifndef KADLIB_API
#define KADLIB_API
#endif

namespace kad {

// The records are read and written as packed little-endian structures in host order.
static_assert(std::endian::native == std::endian::little, "KadLib records are little-endian");

using StatusCode = std::uint32_t;

// ---------------------------------------------------------------------------------------------
// Status codes. 0 is success; a non-zero value below 0x10000000 is an adapter status (IOASC)
// passed up from the controller; the 0x1000xxxx block are the library's own codes.
// ---------------------------------------------------------------------------------------------
inline constexpr StatusCode kStatusSuccess = 0x00000000;
inline constexpr StatusCode kStatusFirstLibraryCode = 0x10000000;
inline constexpr StatusCode kStatusReadBufferError = 0x10000000;  // status block of a read buffer
inline constexpr StatusCode kStatusInvalidInput = 0x10000001;
inline constexpr StatusCode kStatusRequestFailed = 0x10000002;  // request or OS resource failed
inline constexpr StatusCode kStatusNotFound = 0x10000003;       // also: no controller at all
inline constexpr StatusCode kStatusUnknownError = 0x10000004;
inline constexpr StatusCode kStatusNotSupported = 0x10000005;
inline constexpr StatusCode kStatusNotPermitted = 0x10000007;
inline constexpr StatusCode kStatusInvalidPdState = 0x10000008;
inline constexpr StatusCode kStatusTimeout = 0x10000009;
inline constexpr StatusCode kStatusPdInInactiveVd = 0x1000000A;
inline constexpr StatusCode kStatusNotResyncCandidate = 0x1000000B;
inline constexpr StatusCode kStatusNotRebuildCandidate = 0x1000000C;
inline constexpr StatusCode kStatusPartitionFound = 0x1000000D;
inline constexpr StatusCode kStatusBootVolume = 0x1000000E;
inline constexpr StatusCode kStatusAlreadyOpen = 0x1000000F;
inline constexpr StatusCode kStatusOnlyIncompatible = 0x10000010;
inline constexpr StatusCode kStatusSimBatteryAbsent = 0x10000021;  // simulator codes 101 and 110

constexpr bool IsAdapterStatus(StatusCode code) {
  return code != kStatusSuccess && code < kStatusFirstLibraryCode;
}

// ---------------------------------------------------------------------------------------------
// API indices of KadInvokeMethod. Indices without a name are not supported (0x10000005).
// ---------------------------------------------------------------------------------------------
enum ApiIndex : std::int32_t {
  kApiInit = 0,                    // KadInitInput -> -
  kApiTerminate = 1,               // - -> -
  kApiGetVersion = 2,              // - -> LibVersion
  kApiGetDriverVersion = 3,        // CtlrIdRequest -> DriverVersionRecord
  kApiGetContrList = 5,            // - -> ContrList
  kApiGetContrProps = 6,           // CtlrIdRequest -> ContrProps
  kApiSetContrProps = 7,           // SetContrPropsInput -> u16 changed mask
  kApiUpdateFirmware = 8,          // CtlrFwRequest -> -
  kApiClearContrConfig = 9,        // CtlrIdRequest -> ClearConfigResult
  kApiFlushContrCache = 10,        // CtlrIdRequest -> -
  kApiStopAllContrTasks = 11,      // CtlrIdRequest -> -
  kApiDisableAllTasks = 12,        // CtlrIdRequest -> -
  kApiGetVdiskList = 14,           // CtlrIdRequest -> VdList
  kApiGetVdiskProps = 15,          // DeviceIdRequest (VD id) -> VdProps
  kApiGetAllVdiskProps = 16,       // CtlrIdRequest -> AllVdProps
  kApiSetVdiskProps = 17,          // VdSetRequest -> u16 changed mask
  kApiCreateVdisk = 18,            // VdCreateRequest -> u8 VD id
  kApiDeleteVdisk = 19,            // DeviceIdRequest (VD id) -> -
  kApiResyncVdisk = 20,            // DeviceIdRequest (VD id) -> -
  kApiRebuildVdisk = 21,           // DeviceIdRequest (CompositePdId) -> -
  kApiInitializeVolume = 22,       // VdInitRequest -> -
  kApiActivateVdisk = 23,          // VdActivateRequest -> -
  kApiGetBadBlockEntries = 24,     // DeviceIdRequest (VD id) -> BadBlockTable
  kApiGetPdiskList = 26,           // CtlrIdRequest -> PdList
  kApiGetPdiskProps = 27,          // DeviceIdRequest (CompositePdId) -> PdProps
  kApiGetAllPdiskProps = 28,       // CtlrIdRequest -> AllPdProps
  kApiGetHotSpareList = 29,        // CtlrIdRequest -> PdList
  kApiCreateHotSpare = 30,         // HotSpareRequest -> -
  kApiDeleteHotSpare = 31,         // HotSpareRequest -> -
  kApiScanMedia = 32,              // DeviceIdRequest -> -
  kApiUpdatePdFirmware = 34,       // PdFwRequest -> -
  kApiLocateDevice = 35,           // LocateRequest -> u32 state
  kApiSetPdiskState = 36,          // PdStateRequest -> -
  kApiClearMetadata = 37,          // DeviceIdRequest (CompositePdId) -> -
  kApiGetEnclrList = 39,           // CtlrIdRequest -> EnclList
  kApiGetEnclrProps = 40,          // EnclRequest -> EnclProps
  kApiGetAllEnclrProps = 41,       // CtlrIdRequest -> AllEnclProps
  kApiUpdateEnclrFirmware = 42,    // EnclFwRequest -> -
  kApiGetBatryProps = 44,          // CtlrIdRequest -> BatteryProps
  kApiSendPassThru = 45,           // PassThruRequest -> data and status through its pointers
  kApiSendSataPassThru = 46,       // AtaPassThruRequest -> data and status through its pointers
  kApiGetLrcDetail = 47,           // DeviceIdRequest -> LrcStatus
  kApiGetAllLrcDetail = 48,        // CtlrIdRequest -> AllLrcStatus
  kApiRegisterAen = 49,            // AenRegisterInput -> -
  kApiDeregisterAen = 50,          // - -> -
  kApiGetFwErrDetails = 51,        // u32 adapter status -> FwErrText
  kApiGetCompositePdId = 53,       // DeviceIdRequest (ResourceHandle) -> u32 CompositePdId
  kApiGetHandleFromDeviceId = 54,  // DeviceIdRequest (CompositePdId, type 4) -> u32 handle
  kApiGetDevState = 55,            // DeviceIdRequest -> u32 state
  kApiGetResourceFlags = 56,       // DeviceIdRequest -> u8 flags
  kApiGetContrDefaults = 57,       // CtlrIdRequest -> ContrDefaults
  kApiGetCompatVersion = 58,       // - -> u32 interface version
  kApiGetIncompatContrList = 59,   // - -> ContrList
};
inline constexpr std::int32_t kApiIndexCount = 60;

// ---------------------------------------------------------------------------------------------
// Shared values.
// ---------------------------------------------------------------------------------------------
inline constexpr std::size_t kMaxControllers = 32;
inline constexpr std::size_t kMaxPorts = 16;
inline constexpr std::size_t kMaxVirtualDisks = 8;
inline constexpr std::size_t kMaxListedDisks = 8;
inline constexpr std::uint32_t kInterfaceVersion = 2;  // answer of index 58
inline constexpr std::uint8_t kNoControllerId = 255;

// DeviceIdRequest::deviceType and the object kinds of task records.
inline constexpr std::uint32_t kDeviceTypeVirtualDisk = 3;
inline constexpr std::uint32_t kDeviceTypePhysicalDisk = 4;
inline constexpr std::uint32_t kDeviceTypeUnknown = 5;

// CompositePdId: enclosure in the upper 16 bits (the library reads bits 16-23), slot in the lower
// 16 bits (the library reads bits 0-7).
constexpr std::uint32_t MakeCompositePdId(std::uint32_t enclosure, std::uint32_t slot) {
  return (enclosure << 16) | (slot & 0xFFFF);
}
constexpr std::uint32_t CompositeEnclosure(std::uint32_t id) { return id >> 16; }
constexpr std::uint32_t CompositeSlot(std::uint32_t id) { return id & 0xFFFF; }

#pragma pack(push, 1)

// ---------------------------------------------------------------------------------------------
// Session and controller lists (indices 0, 5, 58, 59).
// ---------------------------------------------------------------------------------------------

// Input of index 0. 32-bit layout: clientName at 0, 4 bytes in all.
struct KadInitInput {
  const char* clientName;  // 0: NUL-terminated, e.g. "Dravo"
};
static_assert(sizeof(KadInitInput) == sizeof(void*));

// Output of indices 5 and 59.
struct ContrList {
  std::uint8_t count;                     // 0
  std::uint8_t ctlrIds[kMaxControllers];  // 1
};
static_assert(offsetof(ContrList, ctlrIds) == 1);
static_assert(sizeof(ContrList) == 33);

// The leading part of every per-controller input record: the controller id.
struct CtlrIdRequest {
  std::uint8_t ctlrId;  // 0
};
static_assert(sizeof(CtlrIdRequest) == 1);

// ---------------------------------------------------------------------------------------------
// Controller operations (indices 2, 3, 6, 7, 9, 44, 57).
// ---------------------------------------------------------------------------------------------

// Output of index 6.
struct ContrProps {
  char serialNumber[8];             // 0x0000
  std::uint8_t pdCount;             // 0x0008
  std::uint8_t spareCount;          // 0x0009
  std::uint8_t vdCount;             // 0x000A
  std::uint8_t enclosureCount;      // 0x000B
  char revisionHigh[2];             // 0x000C
  char revisionLow[2];              // 0x000E
  std::uint32_t cacheMemoryMB;      // 0x0010
  std::uint32_t vpdC4Word8;         // 0x0014
  char partNumber[12];              // 0x0018
  char firmwareVersion[4];          // 0x0024
  std::uint8_t biosVersion[4];      // 0x0028
  std::uint8_t uefiVersion[4];      // 0x002C
  char manufacturePlant[4];         // 0x0030
  std::uint8_t reserved0034[2];     // 0x0034
  std::uint16_t raidLevelMask;      // 0x0036
  std::uint16_t stripeSizeMask;     // 0x0038
  std::uint16_t capabilityWord;     // 0x003A
  std::uint8_t portCount;           // 0x003C
  std::uint8_t adapterIdLow;        // 0x003D
  std::uint8_t portAddress[8][16];  // 0x003E: SAS address in the first 8 bytes of each
  std::uint8_t reserved00BE[0x104E - 0x00BE];
  char inquiryBytes20to22[3];        // 0x104E
  char vendorId[8];                  // 0x1051
  char productId[16];                // 0x1059
  std::uint8_t reserved1069[3];      // 0x1069
  std::uint32_t rebuildMode;         // 0x106C: 1 automatic, 0 manual
  std::uint8_t reserved1070;         // 0x1070
  std::uint8_t spinUpDelay;          // 0x1071
  std::uint8_t spinUpDriveCount;     // 0x1072
  std::uint8_t reserved1073[9];      // 0x1073
  std::uint8_t bootVdId;             // 0x107C: 255 none
  std::uint8_t reserved107D;         // 0x107D
  std::uint16_t pciDeviceId;         // 0x107E
  std::uint16_t pciVendorId;         // 0x1080
  std::uint16_t pciSubVendorId;      // 0x1082
  std::uint16_t pciSubDeviceId;      // 0x1084
  std::uint8_t reserved1086[2];      // 0x1086
  std::uint32_t optionRom;           // 0x1088: 1 enabled
  std::uint32_t cacheMode;           // 0x108C: 1 enabled
  std::uint32_t optionRomUserInput;  // 0x1090
  std::uint8_t reserved1094[4];      // 0x1094
  std::uint8_t controllerTime[6];    // 0x1098: milliseconds, big-endian
  std::uint8_t reserved109E[2];      // 0x109E
  std::uint32_t adapterId;           // 0x10A0
  char devicePath[80];               // 0x10A4
  std::uint8_t reserved10F4[4];      // 0x10F4
};
static_assert(offsetof(ContrProps, pdCount) == 0x0008);
static_assert(offsetof(ContrProps, spareCount) == 0x0009);
static_assert(offsetof(ContrProps, vdCount) == 0x000A);
static_assert(offsetof(ContrProps, enclosureCount) == 0x000B);
static_assert(offsetof(ContrProps, revisionHigh) == 0x000C);
static_assert(offsetof(ContrProps, revisionLow) == 0x000E);
static_assert(offsetof(ContrProps, cacheMemoryMB) == 0x0010);
static_assert(offsetof(ContrProps, vpdC4Word8) == 0x0014);
static_assert(offsetof(ContrProps, partNumber) == 0x0018);
static_assert(offsetof(ContrProps, firmwareVersion) == 0x0024);
static_assert(offsetof(ContrProps, biosVersion) == 0x0028);
static_assert(offsetof(ContrProps, uefiVersion) == 0x002C);
static_assert(offsetof(ContrProps, manufacturePlant) == 0x0030);
static_assert(offsetof(ContrProps, raidLevelMask) == 0x0036);
static_assert(offsetof(ContrProps, stripeSizeMask) == 0x0038);
static_assert(offsetof(ContrProps, capabilityWord) == 0x003A);
static_assert(offsetof(ContrProps, portCount) == 0x003C);
static_assert(offsetof(ContrProps, adapterIdLow) == 0x003D);
static_assert(offsetof(ContrProps, portAddress) == 0x003E);
static_assert(offsetof(ContrProps, inquiryBytes20to22) == 0x104E);
static_assert(offsetof(ContrProps, vendorId) == 0x1051);
static_assert(offsetof(ContrProps, productId) == 0x1059);
static_assert(offsetof(ContrProps, rebuildMode) == 0x106C);
static_assert(offsetof(ContrProps, spinUpDelay) == 0x1071);
static_assert(offsetof(ContrProps, spinUpDriveCount) == 0x1072);
static_assert(offsetof(ContrProps, bootVdId) == 0x107C);
static_assert(offsetof(ContrProps, pciDeviceId) == 0x107E);
static_assert(offsetof(ContrProps, pciVendorId) == 0x1080);
static_assert(offsetof(ContrProps, pciSubVendorId) == 0x1082);
static_assert(offsetof(ContrProps, pciSubDeviceId) == 0x1084);
static_assert(offsetof(ContrProps, optionRom) == 0x1088);
static_assert(offsetof(ContrProps, cacheMode) == 0x108C);
static_assert(offsetof(ContrProps, optionRomUserInput) == 0x1090);
static_assert(offsetof(ContrProps, controllerTime) == 0x1098);
static_assert(offsetof(ContrProps, adapterId) == 0x10A0);
static_assert(offsetof(ContrProps, devicePath) == 0x10A4);
static_assert(sizeof(ContrProps) == 4344);

// Bits of SetContrPropsInput::setMask and of the changed mask (output of index 7). A mask of 0
// asks for the reset to factory defaults.
inline constexpr std::uint16_t kSetRebuildMode = 0x0001;
inline constexpr std::uint16_t kSetSpinUpDelay = 0x0002;
inline constexpr std::uint16_t kSetSpinUpDriveCount = 0x0004;
inline constexpr std::uint16_t kSetReserved = 0x0008;
inline constexpr std::uint16_t kSetBootVdId = 0x0010;
inline constexpr std::uint16_t kSetCopyback = 0x0020;
inline constexpr std::uint16_t kSetScrubRate = 0x0040;
inline constexpr std::uint16_t kSetTimeStamp = 0x0080;
inline constexpr std::uint16_t kSetOptionRom = 0x0100;
inline constexpr std::uint16_t kSetOptionRomUserInput = 0x0200;
inline constexpr std::uint16_t kSetCacheMode = 0x0400;
inline constexpr std::uint64_t kMaxTimeStamp = 0x0000F0FFFFFFFFFFull;

// Input of index 7.
struct SetContrPropsInput {
  std::uint8_t ctlrId;               // 0
  std::uint8_t reserved1[7];         // 1
  std::uint32_t timeStampLow;        // 8: milliseconds
  std::uint32_t timeStampHigh;       // 12
  std::uint32_t rebuildMode;         // 16: 1 automatic, 0 manual
  std::uint8_t spinUpDelay;          // 20
  std::uint8_t spinUpDriveCount;     // 21
  std::uint8_t reserved22[2];        // 22
  std::uint32_t reserved;            // 24: carried, not applied
  std::uint8_t bootVdId;             // 28: 255 none
  std::uint8_t scrubRate;            // 29: carried, not applied
  std::uint8_t reserved30[2];        // 30
  std::uint32_t copyback;            // 32: carried, not applied
  std::uint32_t optionRom;           // 36: 0 disables
  std::uint32_t cacheMode;           // 40: 1 enables
  std::uint32_t optionRomUserInput;  // 44: 1 enables
  std::uint16_t setMask;             // 48
  std::uint8_t reserved50[2];        // 50
  std::uint32_t reserved52;          // 52
};
static_assert(offsetof(SetContrPropsInput, timeStampLow) == 8);
static_assert(offsetof(SetContrPropsInput, timeStampHigh) == 12);
static_assert(offsetof(SetContrPropsInput, rebuildMode) == 16);
static_assert(offsetof(SetContrPropsInput, spinUpDelay) == 20);
static_assert(offsetof(SetContrPropsInput, spinUpDriveCount) == 21);
static_assert(offsetof(SetContrPropsInput, reserved) == 24);
static_assert(offsetof(SetContrPropsInput, bootVdId) == 28);
static_assert(offsetof(SetContrPropsInput, scrubRate) == 29);
static_assert(offsetof(SetContrPropsInput, copyback) == 32);
static_assert(offsetof(SetContrPropsInput, optionRom) == 36);
static_assert(offsetof(SetContrPropsInput, cacheMode) == 40);
static_assert(offsetof(SetContrPropsInput, optionRomUserInput) == 44);
static_assert(offsetof(SetContrPropsInput, setMask) == 48);
static_assert(offsetof(SetContrPropsInput, reserved52) == 52);
static_assert(sizeof(SetContrPropsInput) == 56);

// Output of index 57.
struct ContrDefaults {
  std::uint32_t rebuildMode;         // 0
  std::uint8_t spinUpDelay;          // 4
  std::uint8_t spinUpDriveCount;     // 5
  std::uint8_t bootVdId;             // 6
  std::uint8_t reserved7;            // 7
  std::uint32_t optionRom;           // 8
  std::uint32_t optionRomUserInput;  // 12
  std::uint32_t cacheMode;           // 16: always 0
};
static_assert(offsetof(ContrDefaults, spinUpDelay) == 4);
static_assert(offsetof(ContrDefaults, spinUpDriveCount) == 5);
static_assert(offsetof(ContrDefaults, bootVdId) == 6);
static_assert(offsetof(ContrDefaults, optionRom) == 8);
static_assert(offsetof(ContrDefaults, optionRomUserInput) == 12);
static_assert(offsetof(ContrDefaults, cacheMode) == 16);
static_assert(sizeof(ContrDefaults) == 20);

// Output of index 9.
struct ClearConfigResult {
  std::uint8_t spareCount;                  // 0
  std::uint8_t reserved1[3];                // 1
  std::uint32_t spareIds[kMaxListedDisks];  // 4: CompositePdId
  std::uint8_t vdCount;                     // 36
  std::uint8_t reserved37[3];               // 37
  std::uint32_t vdIds[kMaxVirtualDisks];    // 40
};
static_assert(offsetof(ClearConfigResult, spareIds) == 4);
static_assert(offsetof(ClearConfigResult, vdCount) == 36);
static_assert(offsetof(ClearConfigResult, vdIds) == 40);
static_assert(sizeof(ClearConfigResult) == 72);

// Output of index 44.
struct BatteryProps {
  std::uint32_t chargeStatus;     // 0
  std::uint32_t batteryStatus;    // 4
  std::uint32_t batteryType;      // 8
  char installDate[8];            // 12
  char serialNumber[16];          // 20
  char countryOfOrigin[32];       // 36
  char productNumber[8];          // 68
  char modelNumber[8];            // 76
  std::uint16_t timeToReplace;    // 84
  std::uint16_t lifeTime;         // 86
  std::uint16_t chargeRemaining;  // 88
  std::uint8_t reserved90[2];     // 90
  std::uint32_t replacement;      // 92
  std::uint16_t runTime;          // 96
  std::uint16_t capacity;         // 98
  std::uint16_t designVoltage;    // 100
  std::uint16_t voltage;          // 102
  std::uint8_t minTemperature;    // 104
  std::uint8_t maxTemperature;    // 105
  std::uint8_t temperature;       // 106
  std::uint8_t reserved107;       // 107
};
static_assert(offsetof(BatteryProps, batteryStatus) == 4);
static_assert(offsetof(BatteryProps, batteryType) == 8);
static_assert(offsetof(BatteryProps, installDate) == 12);
static_assert(offsetof(BatteryProps, serialNumber) == 20);
static_assert(offsetof(BatteryProps, countryOfOrigin) == 36);
static_assert(offsetof(BatteryProps, productNumber) == 68);
static_assert(offsetof(BatteryProps, modelNumber) == 76);
static_assert(offsetof(BatteryProps, timeToReplace) == 84);
static_assert(offsetof(BatteryProps, lifeTime) == 86);
static_assert(offsetof(BatteryProps, chargeRemaining) == 88);
static_assert(offsetof(BatteryProps, replacement) == 92);
static_assert(offsetof(BatteryProps, runTime) == 96);
static_assert(offsetof(BatteryProps, capacity) == 98);
static_assert(offsetof(BatteryProps, designVoltage) == 100);
static_assert(offsetof(BatteryProps, voltage) == 102);
static_assert(offsetof(BatteryProps, minTemperature) == 104);
static_assert(offsetof(BatteryProps, maxTemperature) == 105);
static_assert(offsetof(BatteryProps, temperature) == 106);
static_assert(sizeof(BatteryProps) == 108);

// Output of index 2.
struct LibVersion {
  std::uint8_t buildDay;    // 0
  std::uint8_t buildMonth;  // 1: 1-12
  std::uint16_t buildYear;  // 2
  std::uint32_t version;    // 4: 0x01140000 (1.20.0.0)
  char name[32];            // 8
};
static_assert(offsetof(LibVersion, buildMonth) == 1);
static_assert(offsetof(LibVersion, buildYear) == 2);
static_assert(offsetof(LibVersion, version) == 4);
static_assert(offsetof(LibVersion, name) == 8);
static_assert(sizeof(LibVersion) == 40);

// Output of index 3: the driver's 24-byte version answer first.
struct DriverVersionRecord {
  std::uint8_t driverVersion[24];  // 0
  std::uint8_t reserved24[16];     // 24
};
static_assert(offsetof(DriverVersionRecord, reserved24) == 24);
static_assert(sizeof(DriverVersionRecord) == 40);

// ---------------------------------------------------------------------------------------------
// Virtual disks (indices 14 to 20, 22, 23).
// ---------------------------------------------------------------------------------------------

// Output of index 14.
struct VdList {
  std::uint8_t vdCount;                  // 0: 0-8
  std::uint8_t reserved1[3];             // 1
  std::uint32_t vdId[kMaxVirtualDisks];  // 4
};
static_assert(offsetof(VdList, vdId) == 4);
static_assert(sizeof(VdList) == 36);

// vdState values (VdProps) and the device state of index 55 for a virtual disk.
inline constexpr std::uint32_t kVdStateOptimal = 0;
inline constexpr std::uint32_t kVdStateDegraded = 1;
inline constexpr std::uint32_t kVdStateRebuilding = 2;
inline constexpr std::uint32_t kVdStateFailed = 3;

// Output of index 15 and entry of AllVdProps.
struct VdProps {
  std::uint32_t vdId;                            // 0: without bit 7
  std::uint16_t arrayId;                         // 4
  std::uint8_t reserved6[2];                     // 6
  std::uint32_t partiallyConfigured;             // 8
  std::uint8_t reserved12[8];                    // 12
  std::uint8_t pdCount;                          // 20
  std::uint8_t reserved21[3];                    // 21
  std::uint32_t compositePdId[kMaxListedDisks];  // 24
  std::uint32_t spareProtected;                  // 56
  std::uint32_t bootVd;                          // 60
  std::uint32_t vdState;                         // 64
  std::uint32_t raidLevel;                       // 68: 0, 1, 5, 6, 10 or 255
  std::uint32_t resHandle;                       // 72
  std::uint16_t stripeSize;                      // 76: KB
  char vdName[16];                               // 78: not terminated
  std::uint8_t reserved94[16];                   // 94
  std::uint16_t configEntryWord;                 // 110: ConfigEntry byte 13 * 256 + byte 14
  std::uint8_t arrayRecordBytes28[8];            // 112: array record bytes 28-35
  std::uint8_t arrayRecordBytes36[16];           // 120: array record bytes 36-51
  std::uint8_t arrayRecordBytes52[8];            // 136: array record bytes 52-59
  std::uint32_t driverStatFirst;                 // 144
  std::uint32_t driverStatSecond;                // 148
  std::uint64_t maxLba;                          // 152
  std::uint64_t maxLbaCopy;                      // 160
  std::uint32_t blockLength;                     // 168
  std::uint8_t reserved172[12];                  // 172
};
static_assert(offsetof(VdProps, arrayId) == 4);
static_assert(offsetof(VdProps, partiallyConfigured) == 8);
static_assert(offsetof(VdProps, pdCount) == 20);
static_assert(offsetof(VdProps, compositePdId) == 24);
static_assert(offsetof(VdProps, spareProtected) == 56);
static_assert(offsetof(VdProps, bootVd) == 60);
static_assert(offsetof(VdProps, vdState) == 64);
static_assert(offsetof(VdProps, raidLevel) == 68);
static_assert(offsetof(VdProps, resHandle) == 72);
static_assert(offsetof(VdProps, stripeSize) == 76);
static_assert(offsetof(VdProps, vdName) == 78);
static_assert(offsetof(VdProps, reserved94) == 94);
static_assert(offsetof(VdProps, configEntryWord) == 110);
static_assert(offsetof(VdProps, arrayRecordBytes28) == 112);
static_assert(offsetof(VdProps, arrayRecordBytes36) == 120);
static_assert(offsetof(VdProps, arrayRecordBytes52) == 136);
static_assert(offsetof(VdProps, driverStatFirst) == 144);
static_assert(offsetof(VdProps, driverStatSecond) == 148);
static_assert(offsetof(VdProps, maxLba) == 152);
static_assert(offsetof(VdProps, maxLbaCopy) == 160);
static_assert(offsetof(VdProps, blockLength) == 168);
static_assert(offsetof(VdProps, reserved172) == 172);
static_assert(sizeof(VdProps) == 184);

// Output of index 16.
struct AllVdProps {
  std::uint8_t vdCount;          // 0
  std::uint8_t reserved1[7];     // 1
  VdProps vd[kMaxVirtualDisks];  // 8
};
static_assert(offsetof(AllVdProps, vd) == 8);
static_assert(sizeof(AllVdProps) == 1480);

inline constexpr std::uint16_t kVdSetName = 0x0001;

// Input of index 17; its output is the u16 changed mask.
struct VdSetRequest {
  std::uint8_t ctlrId;        // 0
  std::uint8_t reserved1[3];  // 1
  std::uint32_t vdId;         // 4
  std::uint16_t setMask;      // 8: bit 0 set the name
  char vdName[34];            // 10: terminated, at most 16 characters
};
static_assert(offsetof(VdSetRequest, vdId) == 4);
static_assert(offsetof(VdSetRequest, setMask) == 8);
static_assert(offsetof(VdSetRequest, vdName) == 10);
static_assert(sizeof(VdSetRequest) == 44);

// Input of index 23.
struct VdActivateRequest {
  std::uint8_t ctlrId;        // 0
  std::uint8_t reserved1[3];  // 1
  std::uint32_t vdId;         // 4
  std::uint32_t activate;     // 8: 1 activate, other values deactivate
};
static_assert(offsetof(VdActivateRequest, vdId) == 4);
static_assert(offsetof(VdActivateRequest, activate) == 8);
static_assert(sizeof(VdActivateRequest) == 12);

inline constexpr std::size_t kMaxVdNameLength = 16;

// Input of index 18; its output is the new VD id (u8).
struct VdCreateRequest {
  std::uint8_t ctlrId;                           // 0
  std::uint8_t reserved1;                        // 1
  std::uint16_t stripeSize;                      // 2: KB, a power of two
  std::uint32_t raidLevel;                       // 4: 1 or 5
  char vdName[32];                               // 8: terminated, at most 16 characters
  std::uint8_t pdCount;                          // 40: 1-8
  std::uint8_t reserved41[3];                    // 41
  std::uint32_t compositePdId[kMaxListedDisks];  // 44
  std::uint32_t initMode;                        // 76: 0 quick init, 1 none
  std::uint32_t partiallyConfigured;             // 80
};
static_assert(offsetof(VdCreateRequest, stripeSize) == 2);
static_assert(offsetof(VdCreateRequest, raidLevel) == 4);
static_assert(offsetof(VdCreateRequest, vdName) == 8);
static_assert(offsetof(VdCreateRequest, pdCount) == 40);
static_assert(offsetof(VdCreateRequest, compositePdId) == 44);
static_assert(offsetof(VdCreateRequest, initMode) == 76);
static_assert(offsetof(VdCreateRequest, partiallyConfigured) == 80);
static_assert(sizeof(VdCreateRequest) == 84);

// Input of index 22.
struct VdInitRequest {
  std::uint8_t ctlrId;        // 0
  std::uint8_t reserved1[3];  // 1
  std::uint32_t vdId;         // 4
  std::uint32_t initMode;     // 8: 0 synchronous, 1 asynchronous
};
static_assert(offsetof(VdInitRequest, vdId) == 4);
static_assert(offsetof(VdInitRequest, initMode) == 8);
static_assert(sizeof(VdInitRequest) == 12);

// ---------------------------------------------------------------------------------------------
// Physical disks and hot spares (indices 21, 26 to 32, 36, 37, 53, 54).
// ---------------------------------------------------------------------------------------------

// The shared input of many indices.
struct DeviceIdRequest {
  std::uint8_t ctlrId;        // 0
  std::uint8_t reserved1[3];  // 1
  std::uint32_t deviceId;     // 4: CompositePdId, VD id or ResourceHandle, by index
  std::uint32_t deviceType;   // 8: 3 virtual disk, 4 physical disk
};
static_assert(offsetof(DeviceIdRequest, deviceId) == 4);
static_assert(offsetof(DeviceIdRequest, deviceType) == 8);
static_assert(sizeof(DeviceIdRequest) == 12);

// Output of indices 26 and 29.
struct PdList {
  std::uint16_t pdCount;                         // 0: 0-8
  std::uint8_t reserved2[2];                     // 2
  std::uint32_t compositePdId[kMaxListedDisks];  // 4
};
static_assert(offsetof(PdList, compositePdId) == 4);
static_assert(sizeof(PdList) == 36);

// pdState values (PdProps) and the device state of index 55 for a physical disk.
inline constexpr std::uint32_t kPdStateActive = 0;
inline constexpr std::uint32_t kPdStateFailed = 1;
inline constexpr std::uint32_t kPdStateProtected = 2;  // read-write protected
inline constexpr std::uint32_t kPdStateMissing = 3;

// Output of index 27 and entry of AllPdProps. Character fields are space padded, not terminated.
struct PdProps {
  std::uint32_t compositePdId;         // 0
  std::uint32_t resHandle;             // 4
  std::uint16_t enclosureId;           // 8
  std::uint16_t slotId;                // 10
  std::uint32_t inArray;               // 12
  std::uint32_t rebuildCandidate;      // 16
  std::int32_t vdIndex;                // 20: -1 none, 64 inactive array, else the VD id
  std::uint32_t rebuilding;            // 24
  std::uint32_t hotSpare;              // 28
  std::uint32_t locateStatus;          // 32
  std::uint32_t peripheralType;        // 36
  std::uint8_t sasAddressCount;        // 40: 0 or 1
  std::uint8_t sasAddress[2][16];      // 41
  std::uint8_t configEntryByte14;      // 73
  std::uint16_t actualSizeGB;          // 74
  std::uint16_t sizeGB;                // 76
  char vendorId[8];                    // 78
  char productId[16];                  // 86
  char productRevision[4];             // 102
  char inquiryBytes20to22[3];          // 106
  char serialNumber[8];                // 109
  std::uint8_t wwn[8];                 // 117
  std::uint8_t reserved125[3];         // 125
  std::uint64_t maxLba;                // 128
  std::uint32_t blockLength;           // 136
  std::uint32_t pdState;               // 140
  std::uint32_t interfaceType;         // 144: 0 SAS, 1 SATA, 2 SAS (second code), 3 unknown
  std::uint8_t reserved148[4];         // 148
  std::uint32_t linkSpeed;             // 152: 0 unknown, 1 1.5, 2 3.0, 3 6.0 Gb/s
  std::uint32_t formFactor;            // 156
  std::uint8_t pfaCount;               // 160
  std::uint8_t reserved161;            // 161
  std::uint8_t configEntryByte14Copy;  // 162
  std::uint8_t reserved163;            // 163
  std::uint32_t configEntryByte6Bit5;  // 164
  std::uint32_t mediaType;             // 168: 0 SSD, 1 HDD
  std::uint8_t reserved172[4];         // 172
};
static_assert(offsetof(PdProps, resHandle) == 4);
static_assert(offsetof(PdProps, enclosureId) == 8);
static_assert(offsetof(PdProps, slotId) == 10);
static_assert(offsetof(PdProps, inArray) == 12);
static_assert(offsetof(PdProps, rebuildCandidate) == 16);
static_assert(offsetof(PdProps, vdIndex) == 20);
static_assert(offsetof(PdProps, rebuilding) == 24);
static_assert(offsetof(PdProps, hotSpare) == 28);
static_assert(offsetof(PdProps, locateStatus) == 32);
static_assert(offsetof(PdProps, peripheralType) == 36);
static_assert(offsetof(PdProps, sasAddressCount) == 40);
static_assert(offsetof(PdProps, sasAddress) == 41);
static_assert(offsetof(PdProps, configEntryByte14) == 73);
static_assert(offsetof(PdProps, actualSizeGB) == 74);
static_assert(offsetof(PdProps, sizeGB) == 76);
static_assert(offsetof(PdProps, vendorId) == 78);
static_assert(offsetof(PdProps, productId) == 86);
static_assert(offsetof(PdProps, productRevision) == 102);
static_assert(offsetof(PdProps, inquiryBytes20to22) == 106);
static_assert(offsetof(PdProps, serialNumber) == 109);
static_assert(offsetof(PdProps, wwn) == 117);
static_assert(offsetof(PdProps, maxLba) == 128);
static_assert(offsetof(PdProps, blockLength) == 136);
static_assert(offsetof(PdProps, pdState) == 140);
static_assert(offsetof(PdProps, interfaceType) == 144);
static_assert(offsetof(PdProps, linkSpeed) == 152);
static_assert(offsetof(PdProps, formFactor) == 156);
static_assert(offsetof(PdProps, pfaCount) == 160);
static_assert(offsetof(PdProps, configEntryByte14Copy) == 162);
static_assert(offsetof(PdProps, configEntryByte6Bit5) == 164);
static_assert(offsetof(PdProps, mediaType) == 168);
static_assert(sizeof(PdProps) == 176);

// Output of index 28.
struct AllPdProps {
  std::uint8_t pdCount;         // 0
  std::uint8_t reserved1[7];    // 1
  PdProps pd[kMaxListedDisks];  // 8
};
static_assert(offsetof(AllPdProps, pd) == 8);
static_assert(sizeof(AllPdProps) == 1416);

// Input of indices 30 and 31.
struct HotSpareRequest {
  std::uint8_t ctlrId;                           // 0
  std::uint8_t reserved1[3];                     // 1
  std::uint16_t pdCount;                         // 4: 1-8
  std::uint8_t reserved6[2];                     // 6
  std::uint32_t compositePdId[kMaxListedDisks];  // 8
};
static_assert(offsetof(HotSpareRequest, pdCount) == 4);
static_assert(offsetof(HotSpareRequest, compositePdId) == 8);
static_assert(sizeof(HotSpareRequest) == 40);

// Input of index 36.
struct PdStateRequest {
  std::uint8_t ctlrId;          // 0
  std::uint8_t reserved1[3];    // 1
  std::uint32_t compositePdId;  // 4
  std::uint32_t state;          // 8: 0 or 1
};
static_assert(offsetof(PdStateRequest, compositePdId) == 4);
static_assert(offsetof(PdStateRequest, state) == 8);
static_assert(sizeof(PdStateRequest) == 12);

// ---------------------------------------------------------------------------------------------
// Background tasks, bad blocks, device flags (indices 24, 47, 48, 55, 56).
// ---------------------------------------------------------------------------------------------

// LrcStatus::taskStatus
inline constexpr std::uint32_t kTaskCompleted = 0;
inline constexpr std::uint32_t kTaskInProgress = 1;
inline constexpr std::uint32_t kTaskFailed = 3;

// LrcStatus::taskKind: what the task does, told by the command that started it and whether it
// runs on an array or on a single disk.
inline constexpr std::uint32_t kTaskKindNone = 0;
inline constexpr std::uint32_t kTaskKindFormat = 1;
inline constexpr std::uint32_t kTaskKindArrayProtect = 2;
inline constexpr std::uint32_t kTaskKindArrayUnprotect = 3;
inline constexpr std::uint32_t kTaskKindResync = 4;
inline constexpr std::uint32_t kTaskKindExpand = 5;
inline constexpr std::uint32_t kTaskKindRebuild = 6;
inline constexpr std::uint32_t kTaskKindMigrate = 7;
inline constexpr std::uint32_t kTaskKindDiskProtect = 8;
inline constexpr std::uint32_t kTaskKindDiskUnprotect = 9;

// Output of index 47 and entry of AllLrcStatus.
struct LrcStatus {
  std::uint32_t deviceId;        // 0: VD id or CompositePdId
  std::uint32_t objectKind;      // 4: 3 VD, 4 PD, 5 unknown
  std::uint32_t taskKind;        // 8: kTaskKind..., kTaskKindNone for no task
  std::uint32_t taskStatus;      // 12
  std::uint8_t percentComplete;  // 16
  std::uint8_t reserved17[3];    // 17
};
static_assert(offsetof(LrcStatus, objectKind) == 4);
static_assert(offsetof(LrcStatus, taskKind) == 8);
static_assert(offsetof(LrcStatus, taskStatus) == 12);
static_assert(offsetof(LrcStatus, percentComplete) == 16);
static_assert(sizeof(LrcStatus) == 20);

inline constexpr std::size_t kMaxLrcEntries = 32;

// Output of index 48.
struct AllLrcStatus {
  std::uint8_t lrcCount;          // 0: 0-32
  std::uint8_t reserved1[3];      // 1
  LrcStatus lrc[kMaxLrcEntries];  // 4
};
static_assert(offsetof(AllLrcStatus, lrc) == 4);
static_assert(sizeof(AllLrcStatus) == 644);

struct BadBlockEntry {
  std::uint64_t startLba;    // 0
  std::uint32_t blockCount;  // 8
};
static_assert(offsetof(BadBlockEntry, blockCount) == 8);
static_assert(sizeof(BadBlockEntry) == 12);

inline constexpr std::size_t kMaxBadBlockEntries = 256;

// Output of index 24: the controller's reply unchanged.
struct BadBlockTable {
  std::uint32_t entryCount;                    // 0
  BadBlockEntry entries[kMaxBadBlockEntries];  // 4
};
static_assert(offsetof(BadBlockTable, entries) == 4);
static_assert(sizeof(BadBlockTable) == 3076);

// Bits of the device flags byte (output of index 56).
inline constexpr std::uint8_t kPdFlagArrayCandidate = 0x01;
inline constexpr std::uint8_t kPdFlagByte7Bit5 = 0x02;
inline constexpr std::uint8_t kPdFlagByte7Bit4 = 0x04;
inline constexpr std::uint8_t kPdFlagRebuildCandidate = 0x08;
inline constexpr std::uint8_t kPdFlagSpareCandidate = 0x10;
inline constexpr std::uint8_t kPdFlagSpareRemovable = 0x20;
inline constexpr std::uint8_t kPdFlagRebuilding = 0x40;
inline constexpr std::uint8_t kVdFlagByte7Bit7 = 0x01;
inline constexpr std::uint8_t kVdFlagStopCandidate = 0x02;
inline constexpr std::uint8_t kVdFlagResyncCandidate = 0x04;
inline constexpr std::uint8_t kVdFlagHasPartitions = 0x08;

// ---------------------------------------------------------------------------------------------
// Locate and enclosures (indices 35, 39 to 42).
// ---------------------------------------------------------------------------------------------

inline constexpr std::uint32_t kLocateOn = 0;
inline constexpr std::uint32_t kLocateOff = 1;
inline constexpr std::uint32_t kLocateQuery = 2;

// Input of index 35; its output is the u32 queried state (1 on, 0 off).
struct LocateRequest {
  std::uint8_t ctlrId;        // 0
  std::uint8_t reserved1[3];  // 1
  std::uint32_t deviceId;     // 4: CompositePdId or VD id
  std::uint32_t deviceType;   // 8: 4 physical disk, 3 virtual disk
  std::uint32_t operation;    // 12: 0 on, 1 off, 2 query
};
static_assert(offsetof(LocateRequest, deviceId) == 4);
static_assert(offsetof(LocateRequest, deviceType) == 8);
static_assert(offsetof(LocateRequest, operation) == 12);
static_assert(sizeof(LocateRequest) == 16);

// Input of index 40.
struct EnclRequest {
  std::uint8_t ctlrId;       // 0
  std::uint8_t enclosureId;  // 1
};
static_assert(offsetof(EnclRequest, enclosureId) == 1);
static_assert(sizeof(EnclRequest) == 2);

// Output of index 39.
struct EnclList {
  std::uint8_t enclCount;       // 0: 0 or 1
  std::uint8_t enclosureId[1];  // 1
};
static_assert(offsetof(EnclList, enclosureId) == 1);
static_assert(sizeof(EnclList) == 2);

inline constexpr std::size_t kEnclosureGroups = 8;
inline constexpr std::size_t kStatusesPerGroup = 4;

// One element group of EnclProps: device slots, power supplies, SAS expanders, cooling,
// temperature, voltage and current sensors, controller electronics, in that order.
struct EnclElementGroup {
  std::uint8_t count;                       // 0
  std::uint8_t reserved1[3];                // 1
  std::uint32_t status[kStatusesPerGroup];  // 4: SES element status codes
};
static_assert(offsetof(EnclElementGroup, status) == 4);
static_assert(sizeof(EnclElementGroup) == 20);

// Output of index 40 and entry of AllEnclProps.
struct EnclProps {
  char productId[16];                         // 0
  char vendorId[8];                           // 16
  char model[3];                              // 24
  char serialNumber[8];                       // 27
  char firmwareLevel[4];                      // 35
  std::uint8_t firmwareLevelEnd;              // 39: zero
  std::uint32_t resHandle;                    // 40
  EnclElementGroup groups[kEnclosureGroups];  // 44
};
static_assert(offsetof(EnclProps, vendorId) == 16);
static_assert(offsetof(EnclProps, model) == 24);
static_assert(offsetof(EnclProps, serialNumber) == 27);
static_assert(offsetof(EnclProps, firmwareLevel) == 35);
static_assert(offsetof(EnclProps, firmwareLevelEnd) == 39);
static_assert(offsetof(EnclProps, resHandle) == 40);
static_assert(offsetof(EnclProps, groups) == 44);
static_assert(sizeof(EnclProps) == 204);

// Output of index 41.
struct AllEnclProps {
  std::uint8_t enclCount;     // 0
  std::uint8_t reserved1[3];  // 1
  EnclProps encl[1];          // 4
};
static_assert(offsetof(AllEnclProps, encl) == 4);
static_assert(sizeof(AllEnclProps) == 208);

// File names of the firmware requests: terminated, 1 to 255 characters.
inline constexpr std::size_t kMaxFileNameLength = 255;

// Input of index 42.
struct EnclFwRequest {
  std::uint8_t ctlrId;                    // 0
  std::uint8_t enclosureId;               // 1
  char fileName[kMaxFileNameLength + 1];  // 2
};
static_assert(offsetof(EnclFwRequest, fileName) == 2);
static_assert(sizeof(EnclFwRequest) == 258);

// ---------------------------------------------------------------------------------------------
// Firmware download (indices 8, 34).
// ---------------------------------------------------------------------------------------------

// Input of index 8.
struct CtlrFwRequest {
  std::uint8_t ctlrId;                    // 0
  char fileName[kMaxFileNameLength + 1];  // 1
};
static_assert(offsetof(CtlrFwRequest, fileName) == 1);
static_assert(sizeof(CtlrFwRequest) == 257);

// Input of index 34.
struct PdFwRequest {
  std::uint8_t ctlrId;                    // 0
  std::uint8_t reserved1[3];              // 1
  std::uint32_t compositePdId;            // 4
  char fileName[kMaxFileNameLength + 1];  // 8
};
static_assert(offsetof(PdFwRequest, compositePdId) == 4);
static_assert(offsetof(PdFwRequest, fileName) == 8);
static_assert(sizeof(PdFwRequest) == 264);

// ---------------------------------------------------------------------------------------------
// Pass-through (indices 45, 46). These records carry pointers; their fields keep their natural
// alignment, so the pointer fields are 8-aligned here.
// ---------------------------------------------------------------------------------------------

// Transport request types of PassThruRequest::requestType.
inline constexpr std::uint32_t kPassThruThroughController = 0;
inline constexpr std::uint32_t kPassThruIoa = 1;
inline constexpr std::uint32_t kPassThruDriverQuery = 2;
inline constexpr std::uint32_t kPassThruToDisk = 5;
// The status area a pass-through request points to: the controller's whole status block.
inline constexpr std::size_t kPassThruStatusSize = 304;
// The largest dataLength of a pass-through request (indices 45 and 46): 16 MiB.
inline constexpr std::uint32_t kMaxPassThruDataLength = 16u * 1024 * 1024;
// Data directions of the pass-through records.
inline constexpr std::uint32_t kDirectionIn = 0;
inline constexpr std::uint32_t kDirectionOut = 1;
inline constexpr std::uint32_t kDirectionNone = 2;

// Input of index 45. 32-bit layout: ctlrId 0, deviceId 4, dataLength 8, dataBuffer 12, cdb 16,
// statusBlock 32, idKind 36, requestType 40, direction 44; 48 bytes in all.
struct PassThruRequest {
  std::uint8_t ctlrId;         // 0
  std::uint8_t reserved1[3];   // 1
  std::uint32_t deviceId;      // 4: CompositePdId when idKind is 1, else a ResourceHandle
  std::uint32_t dataLength;    // 8
  std::uint8_t reserved12[4];  // 12
  void* dataBuffer;            // 16
  std::uint8_t cdb[16];        // 24
  void* statusBlock;           // 40: 304 bytes
  std::uint32_t idKind;        // 48
  std::uint32_t requestType;   // 52
  std::uint32_t direction;     // 56
  std::uint8_t reserved60[4];  // 60
};
static_assert(sizeof(void*) == 8, "the pass-through and AEN records are laid out for 64 bits");
static_assert(offsetof(PassThruRequest, deviceId) == 4);
static_assert(offsetof(PassThruRequest, dataLength) == 8);
static_assert(offsetof(PassThruRequest, dataBuffer) == 16);
static_assert(offsetof(PassThruRequest, cdb) == 24);
static_assert(offsetof(PassThruRequest, statusBlock) == 40);
static_assert(offsetof(PassThruRequest, idKind) == 48);
static_assert(offsetof(PassThruRequest, requestType) == 52);
static_assert(offsetof(PassThruRequest, direction) == 56);
static_assert(sizeof(PassThruRequest) == 64);

// Input of index 46: the ATA registers as in the SAT ATA PASS-THROUGH (16) block, each u16 pair
// with the extended (previous) register in the high byte. 32-bit layout: ctlrId 0,
// compositePdId 4, dataLength 8, dataBuffer 12, direction 16, protocol 20, flags 21, features 22,
// count 24, lbaLow 26, lbaMid 28, lbaHigh 30, device 32, command 33, statusBlock 36; 40 bytes.
struct AtaPassThruRequest {
  std::uint8_t ctlrId;          // 0
  std::uint8_t reserved1[3];    // 1
  std::uint32_t compositePdId;  // 4
  std::uint32_t dataLength;     // 8
  std::uint8_t reserved12[4];   // 12
  void* dataBuffer;             // 16
  std::uint32_t direction;      // 24
  std::uint8_t protocol;        // 28: block byte 1
  std::uint8_t flags;           // 29: block byte 2
  std::uint16_t features;       // 30: block bytes 3-4
  std::uint16_t count;          // 32: block bytes 5-6
  std::uint16_t lbaLow;         // 34: block bytes 7-8
  std::uint16_t lbaMid;         // 36: block bytes 9-10
  std::uint16_t lbaHigh;        // 38: block bytes 11-12
  std::uint8_t device;          // 40: block byte 13
  std::uint8_t command;         // 41: block byte 14
  std::uint8_t reserved42[6];   // 42
  void* statusBlock;            // 48: 304 bytes
};
static_assert(offsetof(AtaPassThruRequest, compositePdId) == 4);
static_assert(offsetof(AtaPassThruRequest, dataLength) == 8);
static_assert(offsetof(AtaPassThruRequest, dataBuffer) == 16);
static_assert(offsetof(AtaPassThruRequest, direction) == 24);
static_assert(offsetof(AtaPassThruRequest, protocol) == 28);
static_assert(offsetof(AtaPassThruRequest, flags) == 29);
static_assert(offsetof(AtaPassThruRequest, features) == 30);
static_assert(offsetof(AtaPassThruRequest, count) == 32);
static_assert(offsetof(AtaPassThruRequest, lbaLow) == 34);
static_assert(offsetof(AtaPassThruRequest, lbaMid) == 36);
static_assert(offsetof(AtaPassThruRequest, lbaHigh) == 38);
static_assert(offsetof(AtaPassThruRequest, device) == 40);
static_assert(offsetof(AtaPassThruRequest, command) == 41);
static_assert(offsetof(AtaPassThruRequest, statusBlock) == 48);
static_assert(sizeof(AtaPassThruRequest) == 56);

// ---------------------------------------------------------------------------------------------
// Events (indices 49, 50) and adapter status texts (index 51).
// ---------------------------------------------------------------------------------------------

// AenEventRecord::eventType
inline constexpr std::uint32_t kEventOperationProgress = 7;
inline constexpr std::uint32_t kEventSettingChanged = 8;
inline constexpr std::uint32_t kEventVirtualDiskChanged = 9;
inline constexpr std::uint32_t kEventIncompatibleController = 19;
inline constexpr std::uint32_t kEventPipeBroken = 20;
// AenEventRecord::deviceType
inline constexpr std::uint32_t kEventDevicePhysicalDisk = 0;
inline constexpr std::uint32_t kEventDeviceVirtualDisk = 1;
inline constexpr std::uint32_t kEventDeviceController = 2;

inline constexpr std::size_t kEventDetailSize = 40;
inline constexpr std::size_t kEventTextSize = 512;

// One event, as fabricated by the library and as delivered to a registered client.
struct AenEventRecord {
  std::uint64_t timeStamp;                // 0: seconds since 1970
  std::uint8_t ctlrId;                    // 8: 255 when no controller applies
  std::uint8_t reserved9[3];              // 9
  std::uint32_t eventType;                // 12
  std::uint32_t deviceType;               // 16
  std::uint32_t deviceId;                 // 20
  std::uint32_t eventCode;                // 24
  std::uint8_t reserved28[4];             // 28
  std::uint32_t severity;                 // 32: 1, 2 or 3
  std::uint8_t reserved36[4];             // 36
  std::uint8_t detail[kEventDetailSize];  // 40
  char text[kEventTextSize];              // 80: NUL-terminated
};
static_assert(offsetof(AenEventRecord, ctlrId) == 8);
static_assert(offsetof(AenEventRecord, eventType) == 12);
static_assert(offsetof(AenEventRecord, deviceType) == 16);
static_assert(offsetof(AenEventRecord, deviceId) == 20);
static_assert(offsetof(AenEventRecord, eventCode) == 24);
static_assert(offsetof(AenEventRecord, severity) == 32);
static_assert(offsetof(AenEventRecord, detail) == 40);
static_assert(offsetof(AenEventRecord, text) == 80);
static_assert(sizeof(AenEventRecord) == 592);

using AenCallback = void (*)(AenEventRecord* event);

// Input of index 49. The first field is not used. 32-bit layout: callback at 4, 8 bytes in all.
struct AenRegisterInput {
  std::uint32_t unused;       // 0
  std::uint8_t reserved4[4];  // 4
  AenCallback callback;       // 8
};
static_assert(offsetof(AenRegisterInput, callback) == 8);
static_assert(sizeof(AenRegisterInput) == 16);

inline constexpr std::size_t kFwErrTextSize = 200;

// Output of index 51.
struct FwErrText {
  char text[kFwErrTextSize];  // terminated, at most 199 characters
};
static_assert(sizeof(FwErrText) == 200);

#pragma pack(pop)

}  // namespace kad

// The library's only entry point: runs API call `index` with the caller's input and output records
// (null where a call takes none) and returns its StatusCode.
extern "C" KADLIB_API kad::StatusCode KadInvokeMethod(std::int32_t index, void* in, void* out);
