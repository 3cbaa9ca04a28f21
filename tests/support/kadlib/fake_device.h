// A device backend for the transport tests: it serves the paths it is given, records every
// request buffer, counts opens and closes, and answers through a scripted responder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "wire/ioa_packet.h"
#include "platform/device_io.h"

namespace kadlib_test {

class FakeDeviceBackend : public platform::DeviceBackend {
 public:
  // Answers one request in place: 0, or the system error the driver reports.
  using Responder = std::function<platform::SysError(std::span<std::uint8_t> packet)>;

  FakeDeviceBackend();  // installs itself as the device backend
  ~FakeDeviceBackend() override;

  void Serve(const std::string& path, Responder responder);
  // Refuses the next opens of every path with `error` (0 stops refusing).
  void RefuseOpens(platform::SysError error) { openError_ = error; }

  bool Open(const char* path, platform::DeviceAccess access, platform::DeviceShare share,
            std::unique_ptr<platform::Device>& device, platform::SysError& error) override;

  int opens() const;
  int closes() const;
  platform::DeviceShare lastShare() const;
  // Every request buffer as it arrived, in order.
  std::vector<std::vector<std::uint8_t>> requests() const;

 private:
  class FakeDevice;
  friend class FakeDevice;

  mutable std::mutex mutex_;
  std::map<std::string, Responder> responders_;
  platform::SysError openError_ = platform::kErrorNone;
  int opens_ = 0;
  int closes_ = 0;
  platform::DeviceShare lastShare_ = platform::DeviceShare::kShareNone;
  std::vector<std::vector<std::uint8_t>> requests_;
};

// Responders for IoaRequest packets: a status block with `ioasc` and `data` copied to the data
// area (as far as it fits).
FakeDeviceBackend::Responder AnswerWith(std::uint32_t ioasc, std::vector<std::uint8_t> data = {});
// Refuses the first `times` attempts with `error`, then answers like `next`.
FakeDeviceBackend::Responder RefuseThen(int times, platform::SysError error,
                                        FakeDeviceBackend::Responder next);

// The command block and fields of a recorded IoaRequest.
wire::IoaRequest RequestHeader(const std::vector<std::uint8_t>& packet);

}  // namespace kadlib_test
