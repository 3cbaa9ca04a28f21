// The calls the simulator answers one for one: for each API index the name the library logs for
// it, how many leading bytes of the input record a request carries, and how many output bytes a
// response carries after its header. The simulator host reads requests by the same table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

struct SimRequestRow {
  std::int32_t index;
  const char* name;
  std::uint32_t inputSize;   // leading bytes of the input record sent
  std::uint32_t outputSize;  // output bytes a response carries after its header
  // The caller's output record: how many bytes of the answer the library may copy into it (0:
  // the call has no output record; its answer is a response code only).
  std::uint32_t recordSize;
  // The data size a complete answer has; any other one except 0 is logged as a mismatch.
  std::uint32_t answerSize;
  // The battery query: the simulator's codes for "no battery" become the library's own code.
  bool batteryCodes;
};

inline constexpr SimRequestRow kSimRequestRows[] = {
    {kApiGetDriverVersion, "GET_DRIVER_VERSION", 0, 40, sizeof(DriverVersionRecord), 40, false},
    {kApiGetContrList, "GET_CONTR_LIST", 0, 33, sizeof(ContrList), 33, false},
    {kApiGetContrProps, "GET_CONTR_PROPS", 1, 4344, sizeof(ContrProps), 4344, false},
    {kApiSetContrProps, "SET_CONTR_PROPS", 56, 2, sizeof(std::uint16_t), 2, false},
    {kApiClearContrConfig, "CLEAR_CONFIGURATION", 1, 72, sizeof(ClearConfigResult), 72, false},
    {kApiGetVdiskList, "GET_VOL_LIST", 1, 36, sizeof(VdList), 36, false},
    {kApiGetVdiskProps, "GET_VOL_PROPS", 8, 184, sizeof(VdProps), 184, false},
    {kApiSetVdiskProps, "SET_VOL_PROPS", 44, 2, sizeof(std::uint16_t), 2, false},
    // The answer is the new virtual disk's id, one byte.
    {kApiCreateVdisk, "CREATE_VOLUME", 84, 4, sizeof(std::uint8_t), 1, false},
    {kApiDeleteVdisk, "DELETE_VOLUME", 8, 4, 0, 4, false},
    {kApiResyncVdisk, "RESYNC_ARRAY", 8, 4, 0, 4, false},
    {kApiRebuildVdisk, "REBUILD_ARRAY", 8, 4, 0, 4, false},
    {kApiInitializeVolume, "FAST_INIT_VOLUME", 12, 4, 0, 4, false},
    {kApiActivateVdisk, "ACTIVATE_VOLUME", 12, 4, 0, 4, false},
    {kApiGetPdiskList, "GET_PD_LIST", 1, 36, sizeof(PdList), 36, false},
    {kApiGetPdiskProps, "GET_PD_PROPS", 8, 176, sizeof(PdProps), 176, false},
    {kApiGetHotSpareList, "GET_HOTSPARE_LIST", 1, 36, sizeof(PdList), 36, false},
    {kApiCreateHotSpare, "CREATE_HOTSPARE", 40, 4, 0, 4, false},
    {kApiDeleteHotSpare, "DELETE_HOTSPARE", 40, 4, 0, 4, false},
    {kApiLocateDevice, "LOCATE_DEVICE", 16, 4, sizeof(std::uint32_t), 4, false},
    {kApiSetPdiskState, "SET_PD_STATE", 12, 4, 0, 4, false},
    {kApiClearMetadata, "CLEAR_META_DATA", 8, 4, 0, 4, false},
    {kApiGetEnclrList, "GET_ENCL_LIST", 1, 2, sizeof(EnclList), 2, false},
    {kApiGetEnclrProps, "GET_ENCL_PROPS", 2, 204, sizeof(EnclProps), 204, false},
    {kApiGetBatryProps, "GET_BATT_PROPS", 1, 108, sizeof(BatteryProps), 108, true},
    {kApiGetLrcDetail, "GET_LRC_STATUS", 12, 20, sizeof(LrcStatus), 20, false},
    {kApiGetAllLrcDetail, "GET_ALL_LRC_STATUS", 1, 644, sizeof(AllLrcStatus), 644, false},
    {kApiGetResourceFlags, "GET_DEVICE_FLAGS", 12, 1, sizeof(std::uint8_t), 1, false},
    {kApiGetContrDefaults, "GET_CONTR_PROPS_DEFAULTS", 1, 20, sizeof(ContrDefaults), 20, false},
};

inline constexpr std::size_t kSimHeaderSize = 16;

// The largest request and response of any row, header included.
constexpr std::size_t LargestSimMessage(std::uint32_t SimRequestRow::*size) {
  std::size_t largest = 0;
  for (const SimRequestRow& row : kSimRequestRows) {
    if (row.*size > largest) largest = row.*size;
  }
  return kSimHeaderSize + largest;
}
inline constexpr std::size_t kSimMaxRequestSize = LargestSimMessage(&SimRequestRow::inputSize);
inline constexpr std::size_t kSimMaxResponseSize = LargestSimMessage(&SimRequestRow::outputSize);

constexpr bool HasSimRequestRow(std::int32_t index) {
  for (const SimRequestRow& row : kSimRequestRows) {
    if (row.index == index) return true;
  }
  return false;
}

// The row of `index`, or null for an index the simulator does not answer one for one.
constexpr const SimRequestRow* FindSimRequestRow(std::int32_t index) {
  for (const SimRequestRow& row : kSimRequestRows) {
    if (row.index == index) return &row;
  }
  return nullptr;
}

}  // namespace kad
