/*
 * Defines the single command record, zeroed at program start.
 */
#include "cli/parsed_command.h"

ParsedCommand gParsedCommand;
