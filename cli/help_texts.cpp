#include "cli/help_texts.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "cli/parsed_command.h"

namespace {

// The synopsis of each command form, U1 to U25.
constexpr const char* kUsageLines[] = {
    // U1
    "dravo show [-d[isplay] properties[='('<property>*[,<property>]')']] [-e[xamine]] "
    "[-h[elp]] ctlr<#|'*'> *[<property>] *[<property>==<value>]\n\n",
    // U2
    "dravo show [-d[isplay] properties[='('<property>*[,<property>]')']] [-e[xamine]] "
    "[-h[elp]] ctlr<#|'*'>/pdisk<#-#|'*'> *[<property>] [<property>==<value>]\n\n",
    // U3
    "dravo show [-d[isplay] properties[='('<property>*[,<property>]')']] [-e[xamine]] "
    "[-h[elp]] ctlr<#|'*'>/vdisk<#|'*'> *[<property>]* [<property>==<value>]\n\n",
    // U4
    "dravo set [-e[xamine]] [-h[elp]] ctlr<#|'*'> <property>=<value>*[ "
    "<property>=<value>]\n\n",
    // U5
    "dravo set [-e[xamine]] [-h[elp]] ctlr<#>/vdisk<#> <property>=<value>*[ "
    "<property>=<value>]\n\n",
    // U6
    "dravo reclaimpd [-e[xamine]] [-h[elp]] ctlr<#> [pdlist=<all | <pdisk#-#>*[,<pdisk#-#>] "
    "- default is all eligible physical disks>]\n\n",
    // U7
    "dravo create [-e[xamine]] [-h[elp]] ctlr<#>/vdisk'*' pdlist=<all | "
    "<pdisk#-#>*[,<pdisk#-#>]>raid=<raid level> [stripesize=<stripe size in KB - default is "
    "Controller's Recommended Stripe Size>][vdinit=<yes | no - default is yes>] "
    "[vdname=<virtual disk name - default is NULL string>]\n\n",
    // U8
    "dravo delete [-e[xamine]] [-h[elp]] ctlr<#|'*'>/vdisk<#|'*'>\n\n",
    // U9
    "dravo showtask [-d[isplay] properties[='('<property>*[,<property>]')']] [-e[xamine]] "
    "[-h[elp]] ctlr<#|'*'> *[<property>] *[<property>==<value>]\n\n",
    // U10
    "dravo resync [-e[xamine] [-h[elp]]  ctlr<#>/vdisk<#|'*'> \n\n",
    // U11
    "dravo update [-e[xamine]] [-h[elp]] ctlr<#|'*'> file=<controller firmware file path> "
    "\n\n",
    // U12
    "dravo update [-e[xamine]] [-h[elp]] ctlr<#|'*'>/pdisk<#-#|'*'> file=<controller "
    "firmware file path> \n\n",
    // U13
    "dravo rebuild [-e[xamine]] [-h[elp]] ctlr<#>/pdisk<#-#|'*'>\n\n",
    // U14
    "dravo assignspare [-e[xamine]] [-h[elp]] ctlr<#|'*'> [pdlist=<all | "
    "<pdisk#-#>*[,<pdisk#-#>] - default is all available physical disks>]\n\n",
    // U15
    "dravo unassignspare [-e[xamine]] [-h[elp]] ctlr<#|'*'> [pdlist=<all | "
    "<pdisk#-#>*[,<pdisk#-#>] - default is all applicable physical disks>]\n\n",
    // U16
    "dravo resetdefault [-e[xamine]] [-h[elp]] ctlr<#|'*'>\n\n",
    // U17
    "dravo clearcfg [-e[xamine]] [-h[elp]] ctlr<#>\n\n",
    // U18
    "dravo showversion [-d[isplay] properties[='('<property>*[,<property>]')']] [-e[xamine]] "
    "[-h[elp]]\n\n",
    // U19
    "dravo help [-e[xamine]] [-h[elp]] [<command verb>]\n\n",
    // U20
    "dravo locate [-e[xamine]] [-h[elp]] ctlr<#>/vdisk<#> [op=<start | stop - default is "
    "start>]\n\n",
    // U21
    "dravo locate [-e[xamine]] [-h[elp]] ctlr<#>/pdisk<#-#> [op=<start | stop - default is "
    "start>]\n\n",
    // U22
    "dravo scsipassthru [-e[xamine]] [-h[elp]] ctlr<#>/pdisk<#-#> cdb=<CDB string in "
    "hexadecimal> mode=<read | write> file=<data file path> size=<data size>\n\n",
    // U23
    "dravo atapassthru [-e[xamine]] [-h[elp]] ctlr<#>/pdisk<#-#> fis=<FIS string in "
    "hexadecimal> mode=<read | write> file=<data file path> size=<data size>\n\n",
    // U24
    "dravo disabletasks [-e[xamine]] [-h[elp]] ctlr<#> \n\n",
    // U25
    "dravo dumplog [-e[xamine]] [-h[elp]] ctlr<#|'*'> [type=<event - default is event>] "
    "[file=<file path - default is dravo_log>] [starttime=<\"mm/dd/yyyy hh:mm:ss\" - default "
    "is epoch time>] [stoptime=<\"mm/dd/yyyy hh:mm:ss\" - default is current time>] dravo "
    "dumplog [-e[xamine]] [-h[elp]] ctlr<#|'*'> type=badblock [file=<file path - default is "
    "dravo_log>]\n\n",
};

// Ties a verb to its synopsis lines. Shorter lists are filled up with zeros by the initializer, so
// {4, 5} is stored as 4, 5, 0, while the three lines of `show` fill the array and end with its
// length.
struct UsageSelection {
  const char* verb;
  int lines[3];  // U numbers; 0 ends the list
};

constexpr UsageSelection kUsageSelections[] = {
    {"show", {1, 2, 3}},    {"set", {4, 5}},       {"reclaimpd", {6}},      {"create", {7}},
    {"delete", {8}},        {"showtask", {9}},     {"resync", {10}},        {"update", {11, 12}},
    {"rebuild", {13}},      {"assignspare", {14}}, {"unassignspare", {15}}, {"resetdefault", {16}},
    {"clearcfg", {17}},     {"showversion", {18}}, {"help", {19}},          {"locate", {20, 21}},
    {"scsipassthru", {22}}, {"atapassthru", {23}}, {"disabletasks", {24}},  {"dumplog", {25}},
};

// Any other helpVerb, or none: every command but showtask and help.
constexpr int kCompleteUsageList[] = {1,  14, 15, 11, 16, 17, 18, 4, 25, 6,  24, 2,
                                      13, 12, 21, 22, 23, 20, 3,  7, 8,  10, 5};

// Paragraphs shared by the description texts.
constexpr char kDisplayArguments[] =
    "Properties begin with an '_' character are property group names each corresponds to a "
    "group of properties.\nThe valid types and formats for the arguments of the display "
    "option are as follows:\n  properties[='('<property>,<property>,...,<property>')']\n     "
    "      Can be used to filter the Command Results such that information about an instance "
    "is returned only if the instance has a property with the specified value or a property "
    "with the specified name. Can also be used to filter the Command Results so that only "
    "those properties specified by name are returned. The properties are returned in the "
    "order indicated. If no property names are specified, all properties included in the "
    "Command Results will be returned.";
// Follows kDisplayArguments in the descriptions of show, showtask and showversion. It has no line
// break at its end; the piece lists put the spacing between paragraphs, and showversion uses a
// single break where the other two use a blank line.
constexpr char kDisplayOrder[] =
    "The display option acts as a filter on output of a command. The results of a command "
    "are marshaled into operation results data. Arguments to the display option are used to "
    "select which information is included in the Command Results data. Arguments to the "
    "display option are applied in the following order:\n * properties (restrict to just "
    "properties returned for an instance)\n * properties (property name, restrict properties "
    "that are returned for an instance)\nThe specification default argument for the display "
    "option is properties.";
// This paragraph and the next appear in each description, whether composed or built from a first
// sentence, so an edit here changes the -h text of all listed verbs.
constexpr char kExamineOption[] = "The examine option causes dravo to examine command syntax only.";
constexpr char kHelpOption[] = "The help option causes dravo to display command description.";
// Closes the texts of show and showtask and therefore carries its own final line break.
// showversion leaves it out, as its synopsis takes no property terms after the options.
constexpr char kFilterTerms[] =
    "The target <property> and <property>==<value> terms serve as filters for targets "
    "containing such properties and values. Following is the filtering order:\n 1) "
    "<property>==<value>\n 2) <property>\n 3) display option.\n";

// The last piece for `set`, with its own final line break. Controller and virtual disk properties
// form two paragraphs, matching the two synopsis lines of the verb, U4 and U5.
constexpr char kSetTail[] =
    "Following are the controller properties that can be set:\ncachemode=<enable | "
    "disable>\nrebuildmode=<auto | manual>\ninputoptionrom=<enable | disable >\noptionrom=<enable "
    "| disable >\nbootvirtualdisk=< # >"
    "\n\n"
    "Following are the virtual disk properties that can be set:\nvdname=< >\nbootvirtualdisk=<yes "
    "| no>\n";

constexpr char kDumplogTail[] =
    "Following are the possible property name and values:"
    "\n\n"
    "file=<file path - default is dravo_log>"
    "\n\n"
    "type=<badblock | event - default is event>"
    "\n\n"
    "starttime=<\"mm/dd/yyyy hh:mm:ss\" - default is epoch time>"
    "\n\n"
    "stoptime=<\"mm/dd/yyyy hh:mm:ss\" - default is current time>\n";

// Holds a description as pointers, so long paragraphs are shared between verbs and not copied. The
// longest lists, show and showtask, use 11 of the 12 places; the rest are null and stop
// print_pieces. A thirteenth piece would not compile.
struct Description {
  const char* verb;
  const char* pieces[12];  // nullptr ends the list
};

// Verbs whose description is composed of their own pieces.
constexpr Description kComposedDescriptions[] = {
    {"show",
     {"Show properties and values of target objects (controllers, physical disks or virtual "
      "disks).",
      "\n\n", kDisplayArguments, "\n\n", kDisplayOrder, "\n\n", kExamineOption, "\n\n", kHelpOption,
      "\n\n", kFilterTerms}},
    {"showtask",
     {"\nShow properties and values of tasks that are currently running on controllers.", "\n\n",
      kDisplayArguments, "\n\n", kDisplayOrder, "\n\n", kExamineOption, "\n\n", kHelpOption, "\n\n",
      kFilterTerms}},
    {"showversion",
     {"Show the version of dravo and the versions of components that dravo depends on.", "\n\n",
      kDisplayArguments, "\n", kDisplayOrder, "\n", kExamineOption, "\n", kHelpOption, "\n"}},
    {"set",
     {"Set properties of target (controller or virtual disk) to given values.", "\n\n",
      kExamineOption, "\n", kHelpOption, "\n\n", kSetTail}},
    {"dumplog",
     {"Dump the controller log to a file.", "\n\n", kExamineOption, "\n\n", kHelpOption, "\n\n",
      kDumplogTail}},
    {"disabletasks",
     {"Disable all tasks until controller reset", "\n", kExamineOption, "\n", kHelpOption, "\n"}},
    {"help",
     {"Display usage information for dravo commands.", "\n\n", kExamineOption, "\n", kHelpOption,
      "\n"}},
};

// Needs only the sentence because print_help adds the remaining pieces. A verb present here and in
// kComposedDescriptions would get the composed text, as that table is searched first.
struct FirstSentence {
  const char* verb;
  const char* sentence;
};

// Every other verb: its first sentence, then the examine and help paragraphs.
constexpr FirstSentence kFirstSentences[] = {
    {"reclaimpd", "Reclaim physical disk by clearing metadata."},
    {"assignspare", "Assign physical disks as global hot-spare on controllers."},
    {"unassignspare", "Unassign physical disks as global hot-spare on controllers."},
    {"update", "Update the specified firmware file to controllers, enclosures, or physical disks."},
    {"resetdefault", "Reset properties on controllers to the factory default."},
    {"clearcfg", "Clear configuration of controller(s)."},
    {"create", "Create a new virtual disk on the specified controller."},
    {"delete", "Delete virtual disks on controller."},
    {"resync", "Start resynchronization tasks for virtual disks on controllers."},
    {"rebuild", "Start rebuild tasks for physical disks on controllers."},
    {"scsipassthru", "Send a SCSI passthru command to physical disk via the AFDASD Pipe command."},
    {"atapassthru", "Send an ATA passthru command to physical disk via the AFDASD Pipe command."},
    {"locate", "Locate a physical disk or virtual disk by blinking its LEDs."},
};

void append_pieces(std::span<const char* const> pieces, std::string* text) {
  for (const char* piece : pieces) {
    if (piece == nullptr) return;
    text->append(piece);
  }
}

void append_usage_lines(std::span<const int> lines, std::string* text) {
  for (const int line : lines) {
    if (line == 0) return;
    text->append(kUsageLines[line - 1]);
  }
}

}  // namespace

std::vector<std::string_view> help_verbs() {
  std::vector<std::string_view> verbs;
  for (const UsageSelection& selection : kUsageSelections) verbs.emplace_back(selection.verb);
  return verbs;
}

std::string usage_text(std::string_view verb) {
  std::string text;
  for (const UsageSelection& selection : kUsageSelections) {
    if (verb == selection.verb) {
      append_usage_lines(selection.lines, &text);
      return text;
    }
  }
  append_usage_lines(kCompleteUsageList, &text);
  return text;
}

std::string description_text(std::string_view verb) {
  std::string text;
  for (const Description& description : kComposedDescriptions) {
    if (verb == description.verb) {
      append_pieces(description.pieces, &text);
      return text;
    }
  }
  for (const FirstSentence& first : kFirstSentences) {
    if (verb == first.verb) {
      const char* const pieces[] = {first.sentence, "\n\n",      kExamineOption,
                                    "\n\n",         kHelpOption, "\n"};
      append_pieces(pieces, &text);
      return text;
    }
  }
  return text;
}

void print_usage() {
  std::fputs("\nFollowing are the supported list of Commands:\n", stdout);
  std::fputs("=============================================\n\n", stdout);
  std::fputs(usage_text(gParsedCommand.helpVerb).c_str(), stdout);
}

StatusCode print_help() {
  std::fputs("\n", stdout);
  std::fputs(description_text(gParsedCommand.verb).c_str(), stdout);
  return fe::kSuccess;
}
