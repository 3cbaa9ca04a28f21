// dravo-emu's commands, run in-process on installations of their own.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emulator/control.h"
#include "emulator/paths.h"
#include "emulator/registry.h"
#include "tests/support/temp_dir.h"
#include "tests/support/emulator/packets.h"
#include "tools/dravo-emu/emu_cli.h"

namespace emu::test {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

std::string Drain(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  std::fclose(file);
  return text;
}

Result DravoEmu(std::vector<std::string> args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunDravoEmu(args, out, err);
  return {status, Drain(out), Drain(err)};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class DravoEmuTest : public ::testing::Test {
 protected:
  dravo_test::TempDir temp_;
  const std::string dir_ = temp_.Path("install");
};

TEST_F(DravoEmuTest, InitAndShow) {
  const Result init = DravoEmu({"init", dir_});
  ASSERT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(init.out, dir_ + ": installation with 1 emulated controller (scenario default)\n");
  const Result show = DravoEmu({"show", dir_});
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_TRUE(Contains(show.out, "Port 0: ZENTROVY VELMORA Q7730, serial ZQ7A0042")) << show.out;
  EXPECT_TRUE(
      Contains(show.out, "0x00010004 ATA      KIRENA KS480M    KR21 KS48B917   447 GiB SATA SSD"))
      << show.out;
  EXPECT_TRUE(
      Contains(show.out, "  Arrays: none\n  Hot spares: none\n  Tasks: none\n  Faults: none\n"));

  ASSERT_EQ(DravoEmu({"init", dir_, "--scenario", "rebuild-running"}).status, 0);
  const Result rebuild = DravoEmu({"show", dir_, "--port", "0"});
  EXPECT_TRUE(Contains(rebuild.out,
                       "rebuild (0xF6) on array 0, slot 3: in-progress, 40 % (40 of 100 ticks)"))
      << rebuild.out;
  EXPECT_TRUE(Contains(rebuild.out, "\"Data5\", handle 0x00020000, 2235 GiB, rebuilding"));

  EXPECT_EQ(DravoEmu({"show", dir_, "--port", "3"}).status, 1);
  ASSERT_EQ(DravoEmu({"init", dir_, "--scenario", "none"}).status, 0);
  EXPECT_EQ(DravoEmu({"show", dir_}).out, dir_ + ": no emulated controllers\n");
}

TEST_F(DravoEmuTest, InitFromAScenarioFile) {
  const std::string file = temp_.Path("mine.json");
  std::ofstream(file) << R"({"controllers": [{"port": 4, "controller": {"serial": "MINE0001"}}]})";
  ASSERT_EQ(DravoEmu({"init", dir_, "--scenario", file}).status, 0);
  EXPECT_EQ(EmulatedPorts(dir_), (std::vector<int>{4}));
  EXPECT_TRUE(
      Contains(DravoEmu({"show", dir_}).out, "Port 4: ZENTROVY VELMORA Q7730, serial MINE0001"));

  std::ofstream(file) << R"({"controllers": [{"port": 4, "colour": 1}]})";
  const Result bad = DravoEmu({"init", dir_, "--scenario", file});
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(Contains(bad.err, "unknown key \"colour\"")) << bad.err;
  EXPECT_EQ(DravoEmu({"init", dir_, "--scenario", "no-such"}).status, 1);
}

TEST_F(DravoEmuTest, FaultRules) {
  ASSERT_EQ(DravoEmu({"init", dir_, "--scenario", "two-controllers"}).status, 0);
  ASSERT_EQ(DravoEmu({"fault", dir_, "--port", "2", "--request", "ioa", "--opcode", "0xD2", "--sa",
                      "0x19", "--nth", "3", "--times", "2", "--status", "0x05250000"})
                .status,
            0);
  State state;
  std::string error;
  ASSERT_TRUE(ReadState(dir_, 2, &state, &error)) << error;
  ASSERT_EQ(state.faults.size(), 1u);
  const FaultRule& rule = state.faults[0];
  EXPECT_EQ(rule.request, FaultRequest::kIoa);
  EXPECT_EQ(rule.opcode, 0xD2);
  EXPECT_EQ(rule.service_action, 0x19);
  EXPECT_EQ(rule.skip, 2u);
  EXPECT_EQ(rule.times, 2u);
  EXPECT_EQ(rule.kind, FaultKind::kStatus);
  EXPECT_EQ(rule.value, 0x05250000u);
  ASSERT_TRUE(ReadState(dir_, 0, &state, &error));
  EXPECT_TRUE(state.faults.empty()) << "only port 2";

  ASSERT_EQ(DravoEmu({"fault", dir_, "--driver", "170", "--every"}).status, 0);
  ASSERT_EQ(DravoEmu({"fault", dir_, "--request", "open", "--driver", "5"}).status, 0);
  ASSERT_EQ(DravoEmu({"fault", dir_, "--handle", "0x00010001", "--transfer"}).status, 0);
  ASSERT_EQ(DravoEmu({"fault", dir_, "--port", "0", "--status-with-data", "0x06290000"}).status, 0);
  const Result show = DravoEmu({"show", dir_, "--port", "0"});
  EXPECT_TRUE(Contains(
      show.out, "1. any -> driver 170 (0x000000AA): let 0 pass, then fail every one; 0 seen"))
      << show.out;
  EXPECT_TRUE(Contains(show.out, "3. any handle 0x10001 -> transfer"));
  EXPECT_TRUE(Contains(show.out, "4. any -> status-with-data 103350272 (0x06290000)")) << show.out;

  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"fault", dir_},
                                             {"fault", dir_, "--status", "1", "--driver", "170"},
                                             {"fault", dir_, "--status", "x"},
                                             {"fault", dir_, "--request", "usb", "--status", "1"},
                                             {"fault", dir_, "--opcode", "256x", "--status", "1"},
                                             {"fault", dir_, "--port", "16", "--status", "1"},
                                             {"fault", dir_, "--status", "1", "--colour"}}) {
    EXPECT_EQ(DravoEmu(bad).status, 2) << bad.size();
  }
  EXPECT_EQ(DravoEmu({"fault", dir_, "--status", "0"}).status, 1)
      << "a status fault without a status";
  EXPECT_EQ(DravoEmu({"fault", dir_, "--request", "open", "--status", "1"}).status, 1);
  for (const char* field : {"--opcode", "--sa", "--page"}) {
    const Result wide = DravoEmu({"fault", dir_, field, "0x1FF", "--status", "0x05240000"});
    EXPECT_EQ(wide.status, 1) << field << " is one byte";
    EXPECT_TRUE(Contains(wide.err, "one byte")) << wide.err;
  }

  ASSERT_EQ(DravoEmu({"fault", dir_, "--clear"}).status, 0);
  ASSERT_TRUE(ReadState(dir_, 2, &state, &error));
  EXPECT_TRUE(state.faults.empty());
}

TEST_F(DravoEmuTest, TickAndCounters) {
  ASSERT_EQ(DravoEmu({"init", dir_, "--scenario", "rebuild-running"}).status, 0);
  ASSERT_EQ(DravoEmu({"tick", dir_}).status, 0);
  ASSERT_EQ(DravoEmu({"tick", dir_, "9"}).status, 0);
  State state;
  std::string error;
  ASSERT_TRUE(ReadState(dir_, 0, &state, &error)) << error;
  EXPECT_EQ(state.clock, 10u);
  EXPECT_EQ(state.tasks[0].elapsed, 50u);
  EXPECT_EQ(DravoEmu({"tick", dir_, "ten"}).status, 2);
  EXPECT_EQ(DravoEmu({"tick", temp_.Path("nothing")}).status, 1);

  const auto port = FilePort(dir_, 0);
  for (int i = 0; i < 2; ++i) {
    Bytes packet =
        IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x12, 0, 0, 0, 100}), 100);
    std::uint32_t returned = 0;
    ASSERT_EQ(port->Execute(platform::kIoctlScsiMiniport, packet, returned), platform::kErrorNone);
  }
  Bytes slot = IoaPacket(wire::kRequestIoa, wire::kControllerHandle,
                         MakeCdb({0xD2, 0x19, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 8}), 520);
  std::uint32_t returned = 0;
  ASSERT_EQ(port->Execute(platform::kIoctlScsiMiniport, slot, returned), platform::kErrorNone);
  // Requests of an unknown type and packets too short for a request share one counter.
  for (const std::uint8_t opcode : std::initializer_list<std::uint8_t>{0x12, 0x25}) {
    Bytes unknown = IoaPacket(7, wire::kControllerHandle, MakeCdb({opcode}), 64);
    ASSERT_EQ(port->Execute(platform::kIoctlScsiMiniport, unknown, returned), platform::kErrorNone);
  }
  Bytes short_packet = IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x12}), 0);
  short_packet.resize(40);
  EXPECT_NE(port->Execute(platform::kIoctlScsiMiniport, short_packet, returned),
            platform::kErrorNone);
  const Result counters = DravoEmu({"counters", dir_});
  ASSERT_EQ(counters.status, 0) << counters.err;
  EXPECT_TRUE(Contains(counters.out, "Port 0:\n")) << counters.out;
  EXPECT_TRUE(Contains(counters.out, "  scsi 0x12 INQUIRY")) << counters.out;
  EXPECT_TRUE(Contains(counters.out, "  ioa 0xD2/0x19 QUERY RESOURCE SLOT INFO")) << counters.out;
  EXPECT_TRUE(Contains(counters.out,
                       "  rejected packet                                                   3\n"))
      << counters.out;
  EXPECT_TRUE(Contains(counters.out,
                       "  total                                                             6\n"))
      << counters.out;
  ASSERT_EQ(DravoEmu({"counters", dir_, "--reset"}).status, 0);
  EXPECT_TRUE(Contains(DravoEmu({"counters", dir_}).out,
                       "total                                                             0"));
}

TEST_F(DravoEmuTest, CommandLinesItDoesNotUnderstand) {
  EXPECT_EQ(DravoEmu({}).status, 2);
  EXPECT_EQ(DravoEmu({"paint", dir_}).status, 2);
  EXPECT_EQ(DravoEmu({"show"}).status, 2);
  EXPECT_EQ(DravoEmu({"init", "--scenario", "default"}).status, 2) << "DIR first";
  EXPECT_EQ(DravoEmu({"init", dir_, "--scenario"}).status, 2);
  const Result help = DravoEmu({"help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Contains(help.out, "dravo-emu init DIR [--scenario NAME|FILE]"));
  const Result scenarios = DravoEmu({"scenarios"});
  EXPECT_TRUE(Contains(scenarios.out, "default\n"));
  EXPECT_TRUE(Contains(scenarios.out, "none\n"));
}

}  // namespace
}  // namespace emu::test
