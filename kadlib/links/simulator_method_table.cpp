// The simulator method table: API index -> simulator request, composite entry, or the hardware
// table's own function for the calls that never reach a controller.
#include "kadlib/links/sim_requests.h"
#include "kadlib/session.h"

namespace kad {
namespace {

// The hardware table's entry of `Index`, whatever it is there now.
template <std::int32_t Index>
StatusCode SameAsHardware(void* in, void* out) {
  return kHardwareMethodTable[Index](in, out);
}

}  // namespace

const ApiFunction kSimulatorMethodTable[kApiIndexCount] = {
    /*  0 KadInit: run by the dispatcher */ KadNotSupported,
    /*  1 KadTerminate: run by the dispatcher */ KadNotSupported,
    /*  2 */ SameAsHardware<kApiGetVersion>,
    /*  3 */ SimRequest<kApiGetDriverVersion>,
    /*  4 */ KadNotSupported,
    /*  5 */ SimRequest<kApiGetContrList>,
    /*  6 */ SimRequest<kApiGetContrProps>,
    /*  7 */ SimRequest<kApiSetContrProps>,
    /*  8 */ KadNotSupported,
    /*  9 */ SimRequest<kApiClearContrConfig>,
    /* 10 */ KadNotSupported,
    /* 11 */ KadNotSupported,
    /* 12 */ KadNotSupported,
    /* 13 */ KadNotSupported,
    /* 14 */ SimRequest<kApiGetVdiskList>,
    /* 15 */ SimRequest<kApiGetVdiskProps>,
    /* 16 */ SimGetAllVdiskProps,
    /* 17 */ SimRequest<kApiSetVdiskProps>,
    /* 18 */ SimRequest<kApiCreateVdisk>,
    /* 19 */ SimRequest<kApiDeleteVdisk>,
    /* 20 */ SimRequest<kApiResyncVdisk>,
    /* 21 */ SimRequest<kApiRebuildVdisk>,
    /* 22 */ SimRequest<kApiInitializeVolume>,
    /* 23 */ SimRequest<kApiActivateVdisk>,
    /* 24 */ KadNotSupported,
    /* 25 */ KadNotSupported,
    /* 26 */ SimRequest<kApiGetPdiskList>,
    /* 27 */ SimRequest<kApiGetPdiskProps>,
    /* 28 */ SimGetAllPdiskProps,
    /* 29 */ SimRequest<kApiGetHotSpareList>,
    /* 30 */ SimRequest<kApiCreateHotSpare>,
    /* 31 */ SimRequest<kApiDeleteHotSpare>,
    /* 32 */ KadNotSupported,
    /* 33 */ KadNotSupported,
    /* 34 */ KadNotSupported,
    /* 35 */ SimRequest<kApiLocateDevice>,
    /* 36 */ SimRequest<kApiSetPdiskState>,
    /* 37 */ SimRequest<kApiClearMetadata>,
    /* 38 */ KadNotSupported,
    /* 39 */ SimRequest<kApiGetEnclrList>,
    /* 40 */ SimRequest<kApiGetEnclrProps>,
    /* 41 */ SimGetAllEnclrProps,
    /* 42 */ KadNotSupported,
    /* 43 */ KadNotSupported,
    /* 44 */ SimRequest<kApiGetBatryProps>,
    /* 45 */ KadNotSupported,
    /* 46 */ KadNotSupported,
    /* 47 */ SimRequest<kApiGetLrcDetail>,
    /* 48 */ SimRequest<kApiGetAllLrcDetail>,
    /* 49 */ SameAsHardware<kApiRegisterAen>,
    /* 50 */ SameAsHardware<kApiDeregisterAen>,
    /* 51 */ KadNotSupported,
    /* 52 */ KadNotSupported,
    /* 53 */ KadNotSupported,
    /* 54 */ KadNotSupported,
    /* 55 */ KadNotSupported,
    /* 56 */ SimRequest<kApiGetResourceFlags>,
    /* 57 */ SimRequest<kApiGetContrDefaults>,
    /* 58 */ SameAsHardware<kApiGetCompatVersion>,
    /* 59: answered by the dispatcher */ KadNotSupported,
};

}  // namespace kad
