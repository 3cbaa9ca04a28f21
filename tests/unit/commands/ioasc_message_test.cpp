// A controller status printed with the library's description, through the handlers' call path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "commands/print_ioasc_message.h"
#include "tests/support/commands/scripted_library.h"

namespace {

using namespace controller_test;

class IoascMessage : public ScriptedLibrary {
 protected:
  // The library describes every code with `text`, copied over the whole record.
  void describe_with(std::string text) {
    answer(kad::kApiGetFwErrDetails, [text](void* in, void* out) {
      EXPECT_EQ(*static_cast<std::uint32_t*>(in), 0x02040AB0u);
      auto* description = static_cast<kad::FwErrText*>(out);
      std::memcpy(description->text, text.data(), std::min(text.size(), sizeof description->text));
      return 0u;
    });
  }
  static std::string printed() {
    return output_of([] { EXPECT_EQ(print_ioasc_message(0x02040AB0), fe::kSuccess); });
  }
};

TEST_F(IoascMessage, CodeInEightLowerCaseDigitsWithTheLibrarysText) {
  describe_with("Device not ready");
  EXPECT_EQ(printed(), "0x02040ab0: Device not ready\n");
  EXPECT_EQ(calls_of(kad::kApiGetFwErrDetails), 1);
}

TEST_F(IoascMessage, UnknownCodeGivesAnEmptyText) {
  // The scripted library refuses the call without touching the record.
  EXPECT_EQ(printed(), "0x02040ab0: \n");
}

TEST_F(IoascMessage, TextFillingTheWholeRecordIsCutAtItsLastByte) {
  describe_with(std::string(kad::kFwErrTextSize, 'x'));
  EXPECT_EQ(printed(), "0x02040ab0: " + std::string(kad::kFwErrTextSize - 1, 'x') + "\n");
}

}  // namespace
