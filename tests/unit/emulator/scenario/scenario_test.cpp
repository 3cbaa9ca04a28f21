// Scenarios: every built-in one makes a consistent state with what its description promises,
// and a scenario that could not make one is refused with the reason.
#include <gtest/gtest.h>

#include "emulator/derive.h"
#include "tests/support/emulator/packets.h"

namespace emu::test {
namespace {

// Checks the built-in scenarios and the loader that turns scenario JSON into a list of controller
// states. Some tests take a ready state from ScenarioState, by name and controller index, and look
// straight at its disks, arrays and settings. Others hand JSON to ParseScenario, which fills the
// list or returns false with an error text; LoadScenario does the same starting from a name. The
// tests share no state, so each one loads what it needs.
TEST(ScenarioTest, TheBuiltInScenariosAreThere) {
  std::vector<std::string> names;
  for (const EmbeddedScenario& s : EmbeddedScenarios()) names.push_back(s.name);
  // The wanted names need only be among those found, so adding a scenario leaves this test alone,
  // while removing or renaming one of these fails it.
  for (const char* wanted : {"default", "empty", "two-controllers", "raid5-degraded",
                             "rebuild-running", "inactive-array", "large-disk", "no-battery",
                             "incompatible", "boot-and-partitions", "mixed-types"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
  }
  std::vector<State> states;
  std::string error;
  // "none" is accepted and yields no controller at all, unlike "empty", which yields a controller
  // without disks.
  ASSERT_TRUE(LoadScenario("none", &states, &error));
  EXPECT_TRUE(states.empty());
}

TEST(ScenarioTest, DefaultScenario) {
  const State s = ScenarioState("default");
  EXPECT_EQ(s.port, 0u);
  EXPECT_TRUE(s.enclosure.present);
  EXPECT_EQ(s.enclosure.slots, 8);
  ASSERT_EQ(s.disks.size(), 6u);
  int sas_hdd = 0;
  int sata_ssd = 0;
  for (const Disk& d : s.disks) {
    // A SAS SSD or a SATA hard disk would raise neither counter, so 4 and 2 together account for
    // the six disks.
    if (!IsSataInterface(d.interface) && d.media == Media::kHdd) ++sas_hdd;
    if (IsSataInterface(d.interface) && d.media == Media::kSsd) ++sata_ssd;
    // The handle follows from the slot: the disk in slot 2 has 0x00010002.
    EXPECT_EQ(d.handle, 0x00010000u + d.slot);
    EXPECT_EQ(d.sas_address.size(), 8u);
  }
  EXPECT_EQ(sas_hdd, 4);
  EXPECT_EQ(sata_ssd, 2);
  EXPECT_TRUE(s.controller.battery.present);
  EXPECT_TRUE(s.arrays.empty());
}

TEST(ScenarioTest, ScenariosKeepTheirPromises) {
  EXPECT_TRUE(ScenarioState("empty").disks.empty());
  // The second argument is the position in the scenario, not the port: position 1 holds the
  // controller on port 2.
  EXPECT_EQ(ScenarioState("two-controllers", 1).port, 2u);
  EXPECT_NE(ScenarioState("two-controllers", 1).controller.serial,
            ScenarioState("two-controllers", 0).controller.serial);
  EXPECT_EQ(ScenarioState("incompatible").controller.compat_version, 1);
  EXPECT_FALSE(ScenarioState("no-battery").controller.battery.present);

  const State degraded = ScenarioState("raid5-degraded");
  EXPECT_EQ(ConditionOf(degraded, degraded.arrays[0]), ArrayCondition::kDegraded);
  // A degraded array is not enough here; the fourth disk in the list must also qualify for a
  // rebuild.
  EXPECT_TRUE(IsRebuildCandidate(degraded, degraded.disks[3]));

  const State rebuilding = ScenarioState("rebuild-running");
  EXPECT_EQ(ConditionOf(rebuilding, rebuilding.arrays[0]), ArrayCondition::kRebuilding);

  const State inactive = ScenarioState("inactive-array");
  EXPECT_FALSE(IsActiveArray(inactive.arrays[0]));
  // An inactive array is still listed among the arrays, but it has no handle to address it by.
  EXPECT_EQ(inactive.arrays[0].handle, kNoHandle);

  const State large = ScenarioState("large-disk");
  // 2ull << 40 is 2 TiB, which is 2^32 blocks of 512 bytes. The disk must lie beyond it, and the
  // volume's block count below must not fit in 32 bits, so that code with 32-bit block numbers
  // meets a case it cannot express.
  EXPECT_GT(large.disks[0].blocks * large.disks[0].block_size, 2ull << 40);
  EXPECT_GT(VolumeBlocks(large.arrays[0]), 0xFFFFFFFFull);

  const State boot = ScenarioState("boot-and-partitions");
  EXPECT_EQ(boot.controller.settings.boot_volume, boot.arrays[0].volume_id);
  // This must be fatal on failure, because the next line takes a reference into the first saved
  // sector.
  ASSERT_EQ(boot.arrays[1].sectors.size(), 1u);
  const Bytes& mbr = boot.arrays[1].sectors[0].data;
  EXPECT_EQ(mbr[510], 0x55);
  EXPECT_EQ(mbr[511], 0xAA);
  // The partition table of a master boot record starts at byte 446. In its first entry, byte 4 is
  // the type and bytes 8 to 11 are the first block in little-endian order, so 00 08 00 00 reads as
  // 2048.
  EXPECT_EQ(mbr[446 + 4], 0x83);
  EXPECT_EQ(wire::GetLe32(mbr, 446 + 8), 2048u);
  // The third array carries no sector data, so the scenario also offers a volume without a
  // partition table.
  EXPECT_TRUE(boot.arrays[2].sectors.empty());
}

TEST(ScenarioTest, ValuesInTheirWrittenForms) {
  std::vector<State> states;
  std::string error;
  // The same kinds of value are written in different ways: numbers as plain numbers or as
  // hexadecimal strings, byte fields as lists of numbers or as hexadecimal pairs with colons.
  ASSERT_TRUE(ParseScenario(R"({"controllers": [{"port": "0x3",
      "controller": {"pci_vendor": "0x1ABC", "bios_version": [1, 2, 34],
                     "ports": ["50:0A:0B:8C:00:00:00:01"]},
      "disks": [{"slot": 2, "vendor": "V", "product": "P", "revision": "1", "serial": "S",
                 "sas_address": [80, 0, 0, 0, 0, 0, 0, 2], "blocks": 2097152, "media": "ssd"}]}]})",
                            &states, &error))
      << error;
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].port, 3u);
  EXPECT_EQ(states[0].controller.pci_vendor, 0x1ABC);
  EXPECT_EQ(states[0].controller.bios_version, (Bytes{1, 2, 34}));
  EXPECT_EQ(states[0].controller.ports[0], (Bytes{0x50, 0x0A, 0x0B, 0x8C, 0, 0, 0, 1}));
  // The JSON gives no wwn, so it is derived from the SAS address: here the last byte 2 becomes 1
  // and the other seven bytes stay.
  EXPECT_EQ(states[0].disks[0].wwn, (Bytes{80, 0, 0, 0, 0, 0, 0, 1}));
  // The rate is not in the JSON either. It follows from the medium, and 1 is the SCSI value for
  // one that does not rotate.
  EXPECT_EQ(states[0].disks[0].rotation_rate, 1);
}

TEST(ScenarioTest, InconsistentScenariosAreRefused) {
  const char* disk = R"({"slot": 0, "vendor": "V", "product": "P", "revision": "1", "serial": "S",
                        "sas_address": "5000000000000001", "blocks": 1000000})";
  // The text stops inside the open list of disks, so that each case can add a disk or close the
  // list and go on with arrays.
  const std::string one = std::string(R"({"controllers": [{"disks": [)") + disk;
  struct Case {
    const char* what;
    std::string json;
  };
  // Several cases sit just past a limit: port 16 after 15, slot 4 in an enclosure whose four slots
  // are 0 to 3, and five partitions where a master boot record has four entries.
  const Case cases[] = {
      {"not JSON", "{"},
      {"unknown top-level key", R"({"controler": []})"},
      {"unknown field", R"({"controllers": [{"prot": 0}]})"},
      {"unknown nested field", R"({"controllers": [{"controller": {"vendr": "X"}}]})"},
      {"a string where a number belongs", R"({"controllers": [{"port": "zero"}]})"},
      {"a number too large for its field", R"({"controllers": [{"clock": -1}]})"},
      {"an unknown enum name", R"({"controllers": [{"disks": [{"state": "tired"}]}]})"},
      {"port beyond 15", R"({"controllers": [{"port": 16}]})"},
      {"a port used twice", R"({"controllers": [{"port": 1}, {"port": 1}]})"},
      {"a disk without identity", R"({"controllers": [{"disks": [{"slot": 0}]}]})"},
      {"two disks in one slot", one + "," + disk + "]}]}"},
      {"a slot outside the enclosure",
       std::string(R"({"controllers": [{"enclosure": {"slots": 4}, "disks": [)") +
           R"({"slot": 4, "vendor": "V", "product": "P", "revision": "1",
                                               "serial": "S", "sas_address": "5000000000000001",
                                               "blocks": 1000})" +
           "]}]}"},
      {"a member slot without a disk", one + R"(], "arrays": [{"id": 0, "members": [0, 5]}]}]})"},
      {"an array without members", one + R"(], "arrays": [{"id": 0}]}]})"},
      {"a text too long", R"({"controllers": [{"controller": {"vendor": "NINECHARS"}}]})"},
      {"a boot array that is not there", R"({"controllers": [{"controller": {"boot_array": 3}}]})"},
      {"a task on a missing array", R"({"controllers": [{"tasks": [{"array_id": 9}]}]})"},
      {"a fault that cannot work", R"({"controllers": [{"faults": [{"kind": "status"}]}]})"},
      {"five partitions", one + R"(, {"slot": 1, "vendor": "V", "product": "P", "revision": "1",
          "serial": "T", "sas_address": "5000000000000005", "blocks": 1000000}],
          "arrays": [{"id": 0, "members": [0, 1], "partitions": [{"type": 7, "blocks": 1},
          {"type": 7, "blocks": 1}, {"type": 7, "blocks": 1}, {"type": 7, "blocks": 1},
          {"type": 7, "blocks": 1}]}]}]})"},
  };
  for (const Case& c : cases) {
    // Both are new for each case, so an error text left by an earlier case cannot make a later one
    // pass.
    std::vector<State> states;
    std::string error;
    EXPECT_FALSE(ParseScenario(c.json, &states, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::vector<State> states;
  std::string error;
  EXPECT_FALSE(LoadScenario("no-such-scenario", &states, &error));
}

}  // namespace
}  // namespace emu::test
