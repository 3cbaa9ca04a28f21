// The physical disk verbs through the handler frame against a scripted library: which calls they
// make, in which order the disks come out, and what they refuse before the library is asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/target_handlers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/commands/scripted_library.h"

namespace {

using namespace controller_test;

// Drives the physical disk verbs end to end: a test scripts the library's answers, run() parses a
// command and passes it through execute_physdisk and then format_physdisk, and the checks read
// gParsedCommand and gResultRecords. Those two globals carry the result between the phases, so a
// later command replaces what an earlier one left. Answers must be in place before run(), because
// the handler asks during execute. SetUp() supplies a working controller with three disks, and a
// test overrides just the answers it is about.
constexpr std::uint32_t kSasInterface = 0;
constexpr std::uint32_t kSataInterface = 1;

class PhysDiskVerbs : public ScriptedLibrary {
 protected:
  void SetUp() override {
    ScriptedLibrary::SetUp();
    list_controllers({0});
    // The ids are out of numeric order so that a handler which merely copies the library's order
    // fails the sorting test. The upper 16 bits are the number before the dash in a target and the
    // lower 16 the one after it: 0x00010001 is pdisk1-1.
    disks({0x00000005, 0x00010001, 0x00000003});
  }

  // The disks index 26 lists, in the order it lists them.
  void disks(std::vector<std::uint32_t> ids) {
    // Both disk queries are answered from the same ids, so the short list and the bulk properties
    // agree. The lambdas hold their own copy of the vector, because they run long after this
    // function has returned.
    answer_per_controller<kad::PdList>(kad::kApiGetPdiskList, [ids](std::uint8_t, kad::PdList& l) {
      l.pdCount = static_cast<std::uint16_t>(ids.size());
      for (std::size_t i = 0; i < ids.size(); ++i) l.compositePdId[i] = ids[i];
      return 0u;
    });
    answer_per_controller<kad::AllPdProps>(kad::kApiGetAllPdiskProps,
                                           [ids](std::uint8_t, kad::AllPdProps& all) {
                                             // This count has eight bits where the list above has
                                             // sixteen, so keep the ids at 255 or fewer or the two
                                             // answers will differ.
                                             all.pdCount = static_cast<std::uint8_t>(ids.size());
                                             for (std::size_t i = 0; i < ids.size(); ++i)
                                               all.pd[i].compositePdId = ids[i];
                                             return 0u;
                                           });
  }

  // The request is ignored, so whichever disk is asked about gets this interface type. The other
  // property fields are left as the caller passed them.
  void disk_interface(std::uint32_t interfaceType) {
    answer(kad::kApiGetPdiskProps, [interfaceType](void*, void* out) {
      static_cast<kad::PdProps*>(out)->interfaceType = interfaceType;
      return 0u;
    });
  }

  // Formatting happens only after a successful execute, so 0 means that both phases passed, while
  // another code may come from either.
  StatusCode run(std::initializer_list<const char*> args) {
    ParsedCommand& parsed = command(args);
    const StatusCode code = execute_physdisk(parsed, gResultRecords);
    if (code != 0) return code;
    return format_physdisk(parsed, gResultRecords);
  }

  // The library was asked for nothing beyond the session and the controller list.
  void expect_no_disk_calls() {
    // Exactly one controller list call is expected, which holds only if one command ran since the
    // last SetUp(). Tests that loop must therefore call SetUp() between rounds.
    EXPECT_EQ(calls_of(kad::kApiGetContrList), 1);
    for (std::int32_t index : {kad::kApiGetPdiskList, kad::kApiGetPdiskProps, kad::kApiSendPassThru,
                               kad::kApiSendSataPassThru})
      EXPECT_EQ(calls_of(index), 0) << index;
  }

  dravo_test::TempDir dir_;
};

TEST_F(PhysDiskVerbs, ShowOrdersTheDisksByCompositePdId) {
  ASSERT_EQ(run({"show", "ctlr0/pdisk'*'"}), 0u);
  // An assertion rather than an expectation, since the lines below index three records.
  ASSERT_EQ(gParsedCommand.resultCount, 3);
  EXPECT_EQ(gResultRecords[0].physicalDiskId, 0x00000003u);
  EXPECT_EQ(gResultRecords[1].physicalDiskId, 0x00000005u);
  EXPECT_EQ(gResultRecords[2].physicalDiskId, 0x00010001u);
}

TEST_F(PhysDiskVerbs, ShowOfNoDiskOrOfADiskNotListed) {
  // Disk 0-4 is missing from the list 0-3, 0-5, 1-1, so the list alone settles the refusal and no
  // properties are requested.
  EXPECT_EQ(run({"show", "ctlr0/pdisk0-4"}), fe::kPhysicalDiskNotInList);
  EXPECT_EQ(calls_of(kad::kApiGetPdiskProps), 0);
  // An empty list gives a different status from a missing disk, and it also ends the command
  // before the bulk property query.
  disks({});
  EXPECT_EQ(run({"show", "ctlr0/pdisk'*'"}), fe::kPhysicalDiskNotFound);
  EXPECT_EQ(calls_of(kad::kApiGetAllPdiskProps), 0);
}

TEST_F(PhysDiskVerbs, RebuildStartsOnlyOnRebuildCandidates) {
  // Disk 0-3 gets just bit 0x08 and the others get each bit except that one (0xF7). A handler that
  // tested for any nonzero flag, or for a wrong bit, would start the wrong disks.
  answer(kad::kApiGetResourceFlags, [](void* in, void* out) {
    const auto* request = static_cast<const kad::DeviceIdRequest*>(in);
    *static_cast<std::uint8_t*>(out) = request->deviceId == 0x00000003 ? 0x08 : 0xF7;
    return 0u;
  });
  std::vector<std::uint32_t> rebuilt;
  answer(kad::kApiRebuildVdisk, [&rebuilt](void* in, void*) {
    rebuilt.push_back(static_cast<const kad::DeviceIdRequest*>(in)->deviceId);
    return 0u;
  });
  // With a star target, disks that are not candidates are skipped without failing the command, so
  // three disks give one result.
  ASSERT_EQ(run({"rebuild", "ctlr0/pdisk'*'"}), 0u);
  EXPECT_EQ(rebuilt, std::vector<std::uint32_t>{0x00000003});
  EXPECT_EQ(gParsedCommand.resultCount, 1);
  EXPECT_EQ(gResultRecords[0].taskKind, kTaskStartedRebuild);

  // Naming such a disk directly is an error instead, and the unchanged size of rebuilt shows that
  // no request went out.
  EXPECT_EQ(run({"rebuild", "ctlr0/pdisk0-5"}), fe::kNotRebuildCandidate);
  EXPECT_EQ(rebuilt.size(), 1u);
}

// The parser refuses these forms already; the handlers do not rely on it.
TEST_F(PhysDiskVerbs, StarTargetsAreRefusedBeforeAnyDiskCall) {
  struct Case {
    std::vector<const char*> args;
    bool starController;
  };
  const std::vector<Case> cases = {
      {{"rebuild", "ctlr0/pdisk0-3"}, true},
      {{"locate", "ctlr0/pdisk0-3"}, true},
      {{"locate", "ctlr0/pdisk0-3"}, false},
      {{"scsipassthru", "ctlr0/pdisk0-3", "cdb=00", "mode=read", "file=x", "size=0"}, false},
      {{"atapassthru", "ctlr0/pdisk0-3", "fis=00", "mode=read", "file=x", "size=0"}, true},
  };
  for (const Case& c : cases) {
    // Restarts the call counts for each case. Without it the second round would see two controller
    // list calls.
    SetUp();
    std::vector<const char*> argv{"dravo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(parse_command(static_cast<int>(argv.size()), argv.data()), 0u) << c.args[0];
    // The command was parsed with a valid single disk. Overwriting one of its two ids with
    // kAllObjects afterwards produces the star form that cannot come through the parser.
    ParsedCommand& parsed = gParsedCommand;
    (c.starController ? parsed.controllerId : parsed.targetId) = kAllObjects;
    EXPECT_EQ(execute_physdisk(parsed, gResultRecords), fe::kStarTargetRefused) << c.args[0];
    expect_no_disk_calls();
  }
}

TEST_F(PhysDiskVerbs, PassThroughSizeMustBeANumberOneCommandCarries) {
  const std::string file = "file=" + dir_.Path("data.bin");
  // The first size is 2^24 + 1, and the second does not fit in 32 bits, so a conversion that
  // wrapped would turn it into some other number.
  for (const char* size : {"size=16777217", "size=99999999999"}) {
    ParsedCommand& parsed =
        command({"scsipassthru", "ctlr0/pdisk0-3", "cdb=28", "mode=read", file.c_str(), size});
    EXPECT_EQ(execute_physdisk(parsed, gResultRecords), fe::kInvalidParameterValue) << size;
    expect_no_disk_calls();
    SetUp();
  }
}

TEST_F(PhysDiskVerbs, AtaToADiskThatIsNotSataSendsNothing) {
  // The fis below is the one the identify test sends successfully, so the interface type is what
  // causes the refusal here.
  disk_interface(kSasInterface);
  const std::string file = "file=" + dir_.Path("id.bin");
  EXPECT_EQ(run({"atapassthru", "ctlr0/pdisk0-3", "fis=00EC8027400000000000000000000001",
                 "mode=read", file.c_str(), "size=512"}),
            fe::kDiskTypeMismatch);
  EXPECT_EQ(calls_of(kad::kApiSendSataPassThru), 0);
}

TEST_F(PhysDiskVerbs, AtaIdentifyDeviceRequestAndTheDataFile) {
  disk_interface(kSataInterface);
  kad::AtaPassThruRequest sent{};
  // The request is copied, but its dataBuffer still points at the caller's memory. It is filled
  // during the call, and later checks read only the plain fields of the copy.
  answer(kad::kApiSendSataPassThru, [&sent](void* in, void*) {
    sent = *static_cast<const kad::AtaPassThruRequest*>(in);
    std::fill_n(static_cast<std::uint8_t*>(sent.dataBuffer), sent.dataLength, 0x5A);
    return 0u;
  });
  const std::string path = dir_.Path("id.bin");
  const std::string file = "file=" + path;
  ASSERT_EQ(run({"atapassthru", "ctlr0/pdisk0-3", "fis=00EC8027400000000000000000000001",
                 "mode=read", file.c_str(), "size=512"}),
            0u);
  // The fis bytes are spread over named fields: the second byte EC arrives as command, the fifth,
  // 40, as device and the last, 01, as count.
  EXPECT_EQ(sent.compositePdId, 0x00000003u);
  EXPECT_EQ(sent.protocol, 0x09);
  EXPECT_EQ(sent.flags, 0x0A);
  EXPECT_EQ(sent.command, 0xEC);
  EXPECT_EQ(sent.device, 0x40);
  EXPECT_EQ(sent.count, 1);
  // The OR is zero only if each of the four fields is zero.
  EXPECT_EQ(sent.features | sent.lbaLow | sent.lbaMid | sent.lbaHigh, 0);
  EXPECT_EQ(sent.dataLength, 512u);
  EXPECT_EQ(sent.direction, kad::kDirectionIn);
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 0x5A is the letter Z, so the file must hold exactly the 512 bytes the library delivered.
  EXPECT_EQ(data, std::string(512, 'Z'));
  EXPECT_EQ(gParsedCommand.resultCount, 1);
  EXPECT_EQ(gResultRecords[0].formatId, kFormatAtaPassThru);
}

TEST_F(PhysDiskVerbs, ScsiWriteFillsTheDataFromAShorterFileWithZeros) {
  const std::string path = dir_.Path("out.bin");
  // The temporary stream closes at the end of this statement, so the three bytes are on disk
  // before the command reads them.
  std::ofstream(path, std::ios::binary) << "abc";
  std::string sent;
  kad::PassThruRequest request{};
  answer(kad::kApiSendPassThru, [&](void* in, void*) {
    request = *static_cast<const kad::PassThruRequest*>(in);
    // The payload is copied inside the call, while the caller's buffer is certain to exist.
    sent.assign(static_cast<const char*>(request.dataBuffer), request.dataLength);
    return 0u;
  });
  const std::string file = "file=" + path;
  ASSERT_EQ(run({"scsipassthru", "ctlr0/pdisk0-5", "cdb=2a0000000010000001", "mode=write",
                 file.c_str(), "size=8"}),
            0u);
  // The explicit length 8 keeps the zeros; without it the string would end after "abc". Three
  // bytes come from the file and five are filling, up to size=8.
  EXPECT_EQ(sent, std::string("abc\0\0\0\0\0", 8));
  EXPECT_EQ(request.deviceId, 0x00000005u);
  EXPECT_EQ(request.idKind, 1u);
  EXPECT_EQ(request.requestType, kad::kPassThruToDisk);
  EXPECT_EQ(request.direction, kad::kDirectionOut);
  EXPECT_EQ(request.cdb[0], 0x2A);
  // The cdb argument has nine bytes, so index 8 is the last one given and index 9 shows that the
  // rest stays zero.
  EXPECT_EQ(request.cdb[8], 0x01);
  EXPECT_EQ(request.cdb[9], 0x00);
}

TEST_F(PhysDiskVerbs, UpdateReportsEachUpdatedDiskInOrder) {
  const std::string path = dir_.Path("fw.bin");
  std::ofstream(path, std::ios::binary) << "image";
  // The disk that is second in sorted order fails, which shows that the update goes on to the
  // third and that the results close up over the gap.
  answer(kad::kApiUpdatePdFirmware, [](void* in, void*) {
    return static_cast<const kad::PdFwRequest*>(in)->compositePdId == 0x00000005 ? 0x04440000u : 0u;
  });
  const std::string file = "file=" + path;
  testing::internal::CaptureStdout();
  const StatusCode code = run({"update", "ctlr0/pdisk'*'", file.c_str()});
  testing::internal::GetCapturedStdout();  // the adapter status of the failed disk
  ASSERT_EQ(code, 0u);
  EXPECT_EQ(calls_of(kad::kApiUpdatePdFirmware), 3);
  ASSERT_EQ(gParsedCommand.resultCount, 2);
  EXPECT_EQ(gResultRecords[0].physicalDiskId, 0x00000003u);
  EXPECT_EQ(gResultRecords[1].physicalDiskId, 0x00010001u);
  EXPECT_EQ(gResultRecords[1].formatId, kFormatFirmwareUpdated);

  const std::string missing = "file=" + dir_.Path("none.bin");
  EXPECT_EQ(run({"update", "ctlr0/pdisk'*'", missing.c_str()}), fe::kFileDoesNotExist);
  // The count is still the one from the first update.
  EXPECT_EQ(calls_of(kad::kApiGetPdiskList), 1) << "nothing asked for a file that cannot be read";
}

}  // namespace
