/*
 * Settles where the user's data lives and keeps output files from landing on it. A run calls
 * DataFolder for the path, PrepareDataFolder to create it, then OutputFileProblem for each output
 * file named, so that a bad path is refused before the run opens it.
 */
#include "app/data_folder.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/prefs/prefs.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLogFile = "log.txt";

// The files the game keeps in the data folder, by the start of their names.
bool IsOwnName(const std::string& name) {
    // The dot belongs to the prefix: "log.txt" and "log.1" match, "logbook.txt" does not.
    for (const std::string& prefix :
         {platform::Prefs::FileName, std::string("log."), std::string("analytics.")})
        if (name.starts_with(prefix)) return true;
    return false;
}

// By name in the folder, through a link, or as another name of the same file.
bool IsOwnFile(const fs::path& file, const std::string& dataFolder) {
    std::error_code ec;
    // Links and dots are resolved on both sides so that different spellings of one path compare
    // equal. The weak form also accepts a file that does not exist yet.
    fs::path folder = fs::weakly_canonical(fs::absolute(dataFolder), ec);
    fs::path target = fs::weakly_canonical(fs::absolute(file), ec);
    if (ec) return false;
    if (target.parent_path() == folder && IsOwnName(target.filename().string())) return true;
    if (!fs::exists(target, ec)) return false;
    // A hard link leaves no trace in its path, so the file's identity on disk is compared with
    // that of the game's own files.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (IsOwnName(entry.path().filename().string()) && fs::equivalent(entry, target, ec))
            return true;
    return false;
}

// Whether a device takes writes shows only when it is written: one newline tells (harmless on
// a terminal or /dev/null).
bool DeviceTakesWrites(const fs::path& device) {
    // O_NONBLOCK keeps the open from waiting on a device that is not ready. A device such as
    // /dev/full opens normally and fails only at the write.
    int fd = open(device.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = write(fd, "\n", 1) == 1;
    close(fd);
    return ok;
}

}  // namespace

std::string DataFolder(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    char* pref = SDL_GetPrefPath("SilentStation", "SilentStation");
    // Without a folder from SDL the run falls back to one relative to the working folder.
    std::string folder = pref ? pref : "silent-station-data";
    SDL_free(pref);
    return folder;
}

bool PrepareDataFolder(const std::string& folder) {
    std::error_code ec;
    // A folder that already exists is no error here, so later runs pass too.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        std::cerr << "silent-station: cannot use the data folder " << folder << ": " << ec.message()
                  << "\n";
        return false;
    }
    platform::Application::persistentDataPath = folder;
    platform::Debug::SetLogFile((fs::path(folder) / kLogFile).string());
    return true;
}

std::string OutputFileProblem(const std::string& file, const std::string& dataFolder) {
    if (IsOwnFile(file, dataFolder))
        return "it is one of the game's own files in the data folder " + dataFolder;
    std::error_code ec;
    // The status follows links, so a link is judged by what it points to.
    fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) return "it is a folder";
    if (fs::is_character_file(status) || fs::is_block_file(status))
        return DeviceTakesWrites(file) ? "" : "it takes no writes";
    if (fs::exists(status)) return access(file.c_str(), W_OK) == 0 ? "" : "it cannot be written";
    // Made absolute first, because a bare name such as "shot.png" has an empty parent path.
    fs::path folder = fs::absolute(file).parent_path();
    return access(folder.c_str(), W_OK) == 0 ? "" : "its folder cannot be written";
}

}  // namespace app
