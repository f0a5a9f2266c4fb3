#pragma once
#include <optional>
#include <string>

namespace app {

// Where the game may find its assets folder, most wanted first.
struct AssetFolderPlaces {
    std::string option;       // --assets DIR
    std::string environment;  // $SILENT_STATION_ASSETS
    std::string beside;       // assets/ beside the executable (SDL's base path), as installed
    std::string builtIn;      // the source tree's, compiled in: a developer's fallback
};

// The places of this run: the option given, the environment, SDL's base path, the compiled-in
// folder.
AssetFolderPlaces AssetFolderPlacesOf(const std::string& option);

// The assets folder to use: one named by the option or the environment must be usable (asked
// for, it is never passed over); otherwise the installed one beside the executable when there
// is one, else the compiled-in one. Empty, with `error` naming the folder and what is wrong
// with it, when the chosen folder is missing, not a folder, unreadable or without the game's
// first scene.
std::optional<std::string> ChooseAssetFolder(const AssetFolderPlaces& places, std::string& error);

}  // namespace app
