// Device I/O through an installed backend, and the host's answer for paths it does not serve.
#include "platform/device_io.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace platform_test {
namespace {

using platform::Device;
using platform::DeviceAccess;
using platform::DeviceHandle;
using platform::DeviceShare;
using platform::SysError;

// Lives in the backend and not in the device, so a test can still read the number of closes after
// the device is gone.
struct Recorder {
  std::uint32_t lastCode = 0;
  int closes = 0;
  SysError controlResult = platform::kErrorNone;
};

// Adds one to each byte of the buffer in place, so a test can tell that the device saw the
// caller's data and that the result came back. It holds only a reference to the recorder, which
// must outlive it.
class FakeDevice : public Device {
 public:
  explicit FakeDevice(Recorder& recorder) : recorder_(recorder) {}
  SysError Control(std::uint32_t code, std::span<std::uint8_t> buffer,
                   std::uint32_t& bytesReturned) override {
    recorder_.lastCode = code;
    // A configured failure returns before the buffer and the byte count are touched; the control
    // test relies on this with its value 99.
    if (recorder_.controlResult != platform::kErrorNone) return recorder_.controlResult;
    for (auto& byte : buffer) byte = static_cast<std::uint8_t>(byte + 1);
    bytesReturned = static_cast<std::uint32_t>(buffer.size());
    return platform::kErrorNone;
  }
  SysError Close() override {
    ++recorder_.closes;
    return platform::kErrorNone;
  }

 private:
  Recorder& recorder_;
};

// Serves "\\.\Scsi1:"; refuses "\\.\Scsi2:" as busy.
class FakeBackend : public platform::DeviceBackend {
 public:
  // The return value tells whether the backend serves the path at all, and error tells how the
  // open went. So true with kErrorBusy is a served path that refuses, while false hands the path
  // on to the host.
  bool Open(const char* path, DeviceAccess, DeviceShare, std::unique_ptr<Device>& device,
            SysError& error) override {
    std::string name = path;
    if (name == "\\\\.\\Scsi1:") {
      device = std::make_unique<FakeDevice>(recorder);
      error = platform::kErrorNone;
      return true;
    }
    if (name == "\\\\.\\Scsi2:") {
      error = platform::kErrorBusy;
      return true;
    }
    return false;
  }
  Recorder recorder;
};

class DeviceIoTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetDeviceBackend(&backend_); }
  // Runs before backend_ is destroyed, so the platform layer is not left with a pointer to a dead
  // backend.
  void TearDown() override { platform::SetDeviceBackend(nullptr); }
  FakeBackend backend_;
};

TEST_F(DeviceIoTest, ControlRequestThroughTheBackend) {
  DeviceHandle handle = platform::kInvalidDevice;
  ASSERT_EQ(platform::DeviceOpen("\\\\.\\Scsi1:", DeviceAccess::kReadWrite, DeviceShare::kShareNone,
                                 &handle),
            platform::kErrorNone);
  std::array<std::uint8_t, 4> buffer{1, 2, 3, 4};
  std::uint32_t returned = 0;
  EXPECT_EQ(platform::DeviceControl(handle, platform::kIoctlScsiMiniport, buffer, &returned),
            platform::kErrorNone);
  EXPECT_EQ(returned, 4u);
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{2, 3, 4, 5}));
  // The literal checks the constant's value as well as its unchanged passage to the device.
  EXPECT_EQ(backend_.recorder.lastCode, 0x4D008u);

  backend_.recorder.controlResult = platform::kErrorBusy;
  // A value that no four-byte transfer could give, so the check below shows that a failing request
  // leaves the caller's count alone.
  returned = 99;
  EXPECT_EQ(platform::DeviceControl(handle, platform::kIoctlScsiMiniport, buffer, &returned),
            platform::kErrorBusy);
  EXPECT_EQ(returned, 99u);
  EXPECT_EQ(platform::DeviceClose(handle), platform::kErrorNone);
  // Exactly one close reaches the device for the one handle, even though the last request on it
  // failed.
  EXPECT_EQ(backend_.recorder.closes, 1);
}

TEST_F(DeviceIoTest, RefusedAndUnknownPaths) {
  DeviceHandle handle = platform::kInvalidDevice;
  EXPECT_EQ(platform::DeviceOpen("\\\\.\\Scsi2:", DeviceAccess::kReadWrite, DeviceShare::kShareRead,
                                 &handle),
            platform::kErrorBusy);
  // Not served by the backend: no such device on this machine.
  EXPECT_EQ(platform::DeviceOpen("\\\\.\\Scsi15:", DeviceAccess::kReadWrite,
                                 DeviceShare::kShareNone, &handle),
            platform::kErrorFileNotFound);
  // Neither the refused nor the unknown path may store anything in the caller's handle.
  EXPECT_EQ(handle, platform::kInvalidDevice);
}

TEST_F(DeviceIoTest, BadArguments) {
  DeviceHandle handle = platform::kInvalidDevice;
  EXPECT_EQ(platform::DeviceOpen(nullptr, DeviceAccess::kRead, DeviceShare::kShareRead, &handle),
            platform::kErrorInvalidParameter);
  // The backend would serve this path, so the refusal here and in the next call can only come from
  // checking the access and share values.
  EXPECT_EQ(platform::DeviceOpen("\\\\.\\Scsi1:", static_cast<DeviceAccess>(3),
                                 DeviceShare::kShareRead, &handle),
            platform::kErrorInvalidParameter);
  EXPECT_EQ(platform::DeviceOpen("\\\\.\\Scsi1:", DeviceAccess::kRead, static_cast<DeviceShare>(-1),
                                 &handle),
            platform::kErrorInvalidParameter);
  std::uint32_t returned = 0;
  std::array<std::uint8_t, 1> buffer{};
  // A handle that was never opened gives an invalid-handle error, for requests and for closing
  // alike.
  EXPECT_EQ(platform::DeviceControl(platform::kInvalidDevice, 0, buffer, &returned),
            platform::kErrorInvalidHandle);
  EXPECT_EQ(platform::DeviceClose(platform::kInvalidDevice), platform::kErrorInvalidHandle);
}

}  // namespace
}  // namespace platform_test
