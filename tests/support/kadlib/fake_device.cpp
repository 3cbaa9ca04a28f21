/*
 * Registers itself as the platform's device backend for as long as it lives and hands out fake
 * devices for the paths given to Serve. Each device records a packet in the backend, then lets its
 * responder write the answer into the same buffer. The backend's mutex guards the records and
 * counts, which tests read as copies.
 */
#include "tests/support/kadlib/fake_device.h"

#include <algorithm>
#include <cstring>

namespace kadlib_test {

class FakeDeviceBackend::FakeDevice : public platform::Device {
 public:
  FakeDevice(FakeDeviceBackend* backend, Responder responder)
      : backend_(backend), responder_(std::move(responder)) {}
  ~FakeDevice() override {
    // Devices hold a plain pointer to the backend, so each must be destroyed before it.
    const std::lock_guard<std::mutex> lock(backend_->mutex_);
    ++backend_->closes_;
  }

  platform::SysError Control(std::uint32_t controlCode, std::span<std::uint8_t> buffer,
                             std::uint32_t& bytesReturned) override {
    if (controlCode != platform::kIoctlScsiMiniport) return platform::kErrorInvalidParameter;
    {
      const std::lock_guard<std::mutex> lock(backend_->mutex_);
      // The packet is copied before the responder overwrites it, so tests see the request as it
      // was sent.
      backend_->requests_.emplace_back(buffer.begin(), buffer.end());
    }
    // Runs without the lock, so a responder may itself call requests() or opens() without
    // deadlocking.
    const platform::SysError error = responder_(buffer);
    // Success reports the whole buffer as returned, however little of it the responder changed.
    bytesReturned = error == platform::kErrorNone ? static_cast<std::uint32_t>(buffer.size()) : 0;
    return error;
  }

 private:
  FakeDeviceBackend* backend_;
  Responder responder_;
};

FakeDeviceBackend::FakeDeviceBackend() { platform::SetDeviceBackend(this); }

FakeDeviceBackend::~FakeDeviceBackend() { platform::SetDeviceBackend(nullptr); }

void FakeDeviceBackend::Serve(const std::string& path, Responder responder) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Replaces the responder for later opens only; a device already open keeps its own copy.
  responders_[path] = std::move(responder);
}

bool FakeDeviceBackend::Open(const char* path, platform::DeviceAccess /*access*/,
                             platform::DeviceShare share, std::unique_ptr<platform::Device>& device,
                             platform::SysError& error) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = responders_.find(path);
  // False means that this backend does not serve the path. A served path whose open is refused
  // returns true with `error` set.
  if (found == responders_.end()) return false;
  // Recorded even when openError_ refuses the open, whereas opens_ counts successes only.
  lastShare_ = share;
  error = openError_;
  if (error != platform::kErrorNone) return true;
  ++opens_;
  device = std::make_unique<FakeDevice>(this, found->second);
  return true;
}

int FakeDeviceBackend::opens() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return opens_;
}

int FakeDeviceBackend::closes() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return closes_;
}

platform::DeviceShare FakeDeviceBackend::lastShare() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return lastShare_;
}

std::vector<std::vector<std::uint8_t>> FakeDeviceBackend::requests() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

FakeDeviceBackend::Responder AnswerWith(std::uint32_t ioasc, std::vector<std::uint8_t> data) {
  return [ioasc, data](std::span<std::uint8_t> packet) {
    // A packet too short for the fixed part is left unchanged but still succeeds.
    if (packet.size() < wire::kIoaRequestFixedSize) return platform::kErrorNone;
    std::memcpy(packet.data() + offsetof(wire::IoaRequest, status), &ioasc, sizeof(ioasc));
    const std::size_t room = packet.size() - wire::kIoaRequestFixedSize;
    // Copies only what fits: with room for 16 bytes, 36 bytes of data are cut to the first 16.
    // Shorter data leaves the rest of the packet as it was sent.
    std::copy_n(data.begin(), std::min(room, data.size()),
                packet.begin() + wire::kIoaRequestFixedSize);
    return platform::kErrorNone;
  };
}

FakeDeviceBackend::Responder RefuseThen(int times, platform::SysError error,
                                        FakeDeviceBackend::Responder next) {
  // Shared because the responder is copied for every device opened, and all copies must use one
  // count. With `times` 2, the first two requests fail and the third reaches `next`, even if the
  // device was reopened in between.
  auto refused = std::make_shared<int>(0);
  return [=](std::span<std::uint8_t> packet) {
    if (*refused < times) {
      ++*refused;
      return error;
    }
    return next(packet);
  };
}

wire::IoaRequest RequestHeader(const std::vector<std::uint8_t>& packet) {
  // Zeroed first, so the fields that a short packet does not reach read as 0.
  wire::IoaRequest request{};
  std::memcpy(&request, packet.data(), std::min(packet.size(), sizeof(request)));
  return request;
}

}  // namespace kadlib_test
