#include "emulator/scenario/scenario.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/scenario/json_reader.h"
#include "emulator/state_check.h"

namespace emu {
namespace {

using nlohmann::json;

constexpr std::uint64_t kFirstPartitionLba = 2048;

struct Partition {
  std::uint8_t type = 0;
  std::uint64_t blocks = 0;
};

// What a controller object says in slots and array ids, taken out before the fields are bound.
struct SlotTerms {
  std::vector<std::vector<std::uint8_t>> array_members;  // per array
  std::vector<std::vector<Partition>> array_partitions;  // per array
  std::vector<int> task_disks;                           // per task, -1 when not given
  int boot_array = -1;
};

// Returns false so that a caller can report and leave in one statement.
bool Fail(std::string* error, std::string text) {
  *error = std::move(text);
  return false;
}

bool ReadPartitions(const json& list, const std::string& where, std::vector<Partition>* out,
                    std::string* error) {
  if (!list.is_array() || list.size() > 4)
    return Fail(error, where + " must be up to 4 partitions");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    const json& item = list[i];
    if (!item.is_object() || !item.contains("type") || !item.contains("blocks") || item.size() != 2)
      return Fail(error, at + " must hold exactly \"type\" and \"blocks\"");
    Partition p;
    if (!JsonReader::ReadValue(item["type"], at + ".type", p.type, error) ||
        !JsonReader::ReadValue(item["blocks"], at + ".blocks", p.blocks, error))
      return false;
    out->push_back(p);
  }
  return true;
}

// Moves the slot terms out of `object` (a copy of the controller object).
bool TakeSlotTerms(json& object, const std::string& where, SlotTerms* terms, std::string* error) {
  if (object.contains("controller") && object["controller"].is_object() &&
      object["controller"].contains("boot_array")) {
    if (!JsonReader::ReadValue(object["controller"]["boot_array"], where + ".controller.boot_array",
                               terms->boot_array, error))
      return false;
    object["controller"].erase("boot_array");
  }
  if (object.contains("arrays") && object["arrays"].is_array()) {
    json& arrays = object["arrays"];
    for (std::size_t i = 0; i < arrays.size(); ++i) {
      const std::string at = where + ".arrays[" + std::to_string(i) + "]";
      std::vector<std::uint8_t> members;
      std::vector<Partition> partitions;
      if (arrays[i].is_object() && arrays[i].contains("members")) {
        if (arrays[i].contains("member_handles"))
          return Fail(error, at + ": give \"members\" (slots) or \"member_handles\", not both");
        if (!JsonReader::ReadValue(arrays[i]["members"], at + ".members", members, error))
          return false;
        arrays[i].erase("members");
      }
      if (arrays[i].is_object() && arrays[i].contains("partitions")) {
        if (!ReadPartitions(arrays[i]["partitions"], at + ".partitions", &partitions, error))
          return false;
        arrays[i].erase("partitions");
      }
      terms->array_members.push_back(std::move(members));
      terms->array_partitions.push_back(std::move(partitions));
    }
  }
  if (object.contains("tasks") && object["tasks"].is_array()) {
    for (json& task : object["tasks"]) {
      int disk = -1;
      if (task.is_object() && task.contains("disk")) {
        if (!JsonReader::ReadValue(task["disk"], where + ".tasks.disk", disk, error)) return false;
        task.erase("disk");
      }
      terms->task_disks.push_back(disk);
    }
  }
  return true;
}

std::uint32_t HandleOfSlot(const State& state, int slot) {
  const Disk* disk =
      slot >= 0 && slot < 256 ? FindDiskInSlot(state, static_cast<std::uint8_t>(slot)) : nullptr;
  return disk != nullptr ? disk->handle : 0;
}

// A master boot record with the partitions laid out one after the other.
Bytes MasterBootRecord(const std::vector<Partition>& partitions, std::uint32_t block_size) {
  Bytes sector(block_size, 0);
  std::uint64_t start = kFirstPartitionLba;
  for (std::size_t i = 0; i < partitions.size(); ++i) {
    const std::size_t at = 446 + 16 * i;
    sector[at] = i == 0 ? 0x80 : 0x00;  // the first partition is the active one
    sector[at + 1] = 0xFE;
    sector[at + 2] = sector[at + 3] = 0xFF;  // addressed by LBA only
    sector[at + 4] = partitions[i].type;
    sector[at + 5] = 0xFE;
    sector[at + 6] = sector[at + 7] = 0xFF;
    wire::PutLe32(sector, at + 8, static_cast<std::uint32_t>(start));
    wire::PutLe32(sector, at + 12, static_cast<std::uint32_t>(partitions[i].blocks));
    start += partitions[i].blocks;
  }
  sector[510] = 0x55;
  sector[511] = 0xAA;
  return sector;
}

bool ApplySlotTerms(const SlotTerms& terms, const std::string& where, State& state,
                    std::string* error) {
  for (std::size_t i = 0; i < state.arrays.size() && i < terms.array_members.size(); ++i) {
    Array& array = state.arrays[i];
    // No slots given, or an empty list: the members bound from "member_handles" stay.
    if (terms.array_members[i].empty()) continue;
    array.members.clear();
    for (std::uint8_t slot : terms.array_members[i]) {
      const std::uint32_t handle = HandleOfSlot(state, slot);
      if (handle == 0)
        return Fail(error, where + ": array " + std::to_string(array.id) + " names slot " +
                               std::to_string(slot) + ", which holds no disk");
      array.members.push_back(handle);
    }
  }
  for (std::size_t i = 0; i < state.tasks.size() && i < terms.task_disks.size(); ++i) {
    // -1 stands for a task without "disk", which keeps the handle bound from its own field.
    if (terms.task_disks[i] < 0) continue;
    state.tasks[i].handle = HandleOfSlot(state, terms.task_disks[i]);
    if (state.tasks[i].handle == 0)
      return Fail(error, where + ": a task names slot " + std::to_string(terms.task_disks[i]) +
                             ", which holds no disk");
  }
  CompleteState(state);  // now that the members are known
  for (std::size_t i = 0; i < state.arrays.size() && i < terms.array_partitions.size(); ++i) {
    if (terms.array_partitions[i].empty()) continue;
    Array& array = state.arrays[i];
    const std::uint32_t block_size = VolumeBlockSize(state, array);
    // The extent covers one block, so its data must be exactly one block of this volume long.
    array.sectors.push_back(Extent{0, 1, MasterBootRecord(terms.array_partitions[i], block_size)});
  }
  if (terms.boot_array >= 0) {
    const Array* boot = FindArray(state, static_cast<std::uint16_t>(terms.boot_array));
    // Arrays with ids of 64 and above have no volume to boot from.
    if (boot == nullptr || !IsActiveArray(*boot))
      return Fail(error, where + ": the boot array " + std::to_string(terms.boot_array) +
                             " is not an active array");
    // Done after CompleteState, which derives the volume id when the scenario leaves it out.
    state.controller.settings.boot_volume = boot->volume_id;
  }
  return true;
}

bool ParseController(const json& object, const std::string& where, State* state,
                     std::string* error) {
  // The slot terms are erased from the copy, as the caller's document is const.
  json copy = object;
  SlotTerms terms;
  if (!TakeSlotTerms(copy, where, &terms, error)) return false;
  JsonReader reader(copy, where, error);
  State::Fields(reader, *state);
  // Also returns false when binding a field failed earlier, so this one test covers both.
  if (!reader.Finish()) return false;
  CompleteState(*state);  // the disks' handles, which the slot terms refer to
  if (!ApplySlotTerms(terms, where, *state, error)) return false;
  // Checked last, so that the members, boot volume and partition sectors added from the slot terms
  // are covered too.
  if (!CheckState(*state, error)) return Fail(error, where + ": " + *error);
  return true;
}

}  // namespace

bool ParseScenario(std::string_view text, std::vector<State>* states, std::string* error) {
  states->clear();
  // The last argument turns exceptions off; a syntax error gives a discarded value instead.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) return Fail(error, "not a JSON object");
  for (const auto& item : document.items()) {
    if (item.key() != "description" && item.key() != "controllers")
      return Fail(error, "unknown key \"" + item.key() + "\"");
  }
  // A scenario without controllers is valid and gives an empty list.
  if (!document.contains("controllers")) return true;
  const json& controllers = document["controllers"];
  if (!controllers.is_array()) return Fail(error, "\"controllers\" must be an array");
  std::set<std::uint32_t> ports;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    State state;
    const std::string where = "controllers[" + std::to_string(i) + "]";
    if (!ParseController(controllers[i], where, &state, error)) return false;
    // The port defaults to 0, so two controllers that both leave it out collide here. On failure
    // `states` may already hold the controllers before this one.
    if (!ports.insert(state.port).second)
      return Fail(error, where + ": port " + std::to_string(state.port) + " is used twice");
    states->push_back(std::move(state));
  }
  return true;
}

// Built-in names win over files: a file called "none" or named like an embedded scenario is
// reached only by another spelling of its path, such as "./none". An embedded scenario that fails
// to parse is an error and does not fall back to a file.
bool LoadScenario(const std::string& scenario, std::vector<State>* states, std::string* error) {
  if (scenario == "none") {
    states->clear();
    return true;
  }
  for (const EmbeddedScenario& embedded : EmbeddedScenarios()) {
    if (scenario == embedded.name) {
      if (!ParseScenario(embedded.json, states, error))
        return Fail(error, "scenario " + scenario + ": " + *error);
      return true;
    }
  }
  std::ifstream file(scenario, std::ios::binary);
  if (!file) return Fail(error, "no scenario named " + scenario + " and no such file");
  std::ostringstream text;
  text << file.rdbuf();
  if (!ParseScenario(text.str(), states, error)) return Fail(error, scenario + ": " + *error);
  return true;
}

}  // namespace emu
