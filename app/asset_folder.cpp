/*
 * Gathers the candidate folders and settles on one of them. AssetFolderPlacesOf collects paths
 * without checking them; ChooseAssetFolder then takes them in order and tests the disk through
 * Unusable, whose text is both the verdict and the tail of the error message.
 */
#include "app/asset_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace app {

namespace {

namespace fs = std::filesystem;

// The scene every run loads first: a folder without it is not the game's assets.
constexpr const char* kFirstScene = "scenes/Splash.scene.json";

// Empty when `folder` holds readable assets; otherwise what is wrong with it.
std::string Unusable(const std::string& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return "is missing";
    if (!fs::is_directory(folder, ec)) return "is not a folder";
    // Opening the listing is itself the test: a folder that exists but may not be listed sets ec
    // here.
    fs::directory_iterator listing(folder, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    std::ifstream scene(fs::path(folder) / kFirstScene);
    if (!scene) return std::string("has no readable ") + kFirstScene;
    return {};
}

bool Usable(const std::string& folder) { return !folder.empty() && Unusable(folder).empty(); }

}  // namespace

AssetFolderPlaces AssetFolderPlacesOf(const std::string& option) {
    AssetFolderPlaces places;
    places.option = option;
    // A variable set to an empty string counts as not set, because ChooseAssetFolder tests for
    // empty.
    if (const char* env = std::getenv("SILENT_STATION_ASSETS")) places.environment = env;
    // SDL may return null, which leaves this place empty; otherwise the string is the caller's to
    // free.
    if (char* base = SDL_GetBasePath()) {
        places.beside = (fs::path(base) / "assets").string();
        SDL_free(base);
    }
    places.builtIn = SS_ASSET_DIR;
    return places;
}

std::optional<std::string> ChooseAssetFolder(const AssetFolderPlaces& places,
                                             std::string& error) {
    std::string folder, from;
    if (!places.option.empty()) {
        folder = places.option;
        from = "given by --assets";
    } else if (!places.environment.empty()) {
        folder = places.environment;
        from = "given by SILENT_STATION_ASSETS";
    } else if (Usable(places.beside)) {
        return places.beside;
    } else {
        folder = places.builtIn;
        from = places.beside.empty() ? "built in"
                                     : "built in; none beside the executable at " + places.beside;
    }
    // A folder from the option or the environment arrives here untested, so its fault ends the
    // search with an error instead of falling through to the next place.
    std::string why = Unusable(folder);
    if (why.empty()) return folder;
    error = "the assets folder " + folder + " (" + from + ") " + why;
    return std::nullopt;
}

}  // namespace app
