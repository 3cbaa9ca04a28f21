#include "kadlib/devices/array_config_read.h"

#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {

StatusCode ReadArrayConfig(std::uint8_t ctlrId, const ArrayConfigReadTexts& texts,
                           std::unique_ptr<wire::ArrayConfigData>* data) {
  const platform::FunctionTrace trace(__func__);
  *data = MakeZeroed<wire::ArrayConfigData>();
  if (!*data) {
    LogMessage(2, "%s", texts.allocationFailure);
    return kStatusRequestFailed;
  }
  const StatusCode status = kadGetArrayQueryData(&ctlrId, data->get());
  if (status != kStatusSuccess) LogMessage(2, "%s", texts.queryFailure);
  return status;
}

}  // namespace kad
