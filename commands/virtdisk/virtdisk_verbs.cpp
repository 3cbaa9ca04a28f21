#include "commands/virtdisk/virtdisk_verbs.h"

namespace {

constexpr VerbEntry kVirtdiskVerbs[] = {
    {"show", executeVdCmdShow, formatVdCmdShow},
    {"create", executeVdCmdCreate, formatDiskCmdCreate},
    {"delete", executeVdCmdDelete, formatVdCmdDelete},
    {"resync", executeVdCmdResync, formatVdCmdResync},
    {"locate", executeDiskCmdLocate, formatVdCmdLocate},
    {"set", executeDiskCmdSet, formatDiskCmdSet},
};

}  // namespace

const VerbEntry* find_virtdisk_verb(const char* verb) { return find_verb(kVirtdiskVerbs, verb); }
