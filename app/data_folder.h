#pragma once
#include <string>

#include "app/options.h"

namespace app {

// The user data folder: the one asked for, else SDL's preference folder for the game.
std::string DataFolder(const Options& o);

// Creates the folder if needed and points the log and the services at it; false, told, when it
// cannot be used.
bool PrepareDataFolder(const std::string& folder);

// Why the run may not write its events or screenshot to `file`, or empty when it may: it would
// overwrite one of the game's own files in the data folder (the saved progress with its side
// files and copies, the log, analytics), it is a folder, or it takes no writes (such as
// /dev/full).
std::string OutputFileProblem(const std::string& file, const std::string& dataFolder);

}  // namespace app
