/*
 * Finds a service's file and reads it as a JSON object, logging one line on failure.
 */
#include "platform/services/settings_file.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/file_reader.h"
#include "platform/scene/resources.h"

namespace platform {

std::string ResolveServiceFile(const std::string& path) {
    if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
    if (Resources::IsSafePath(path)) {
        std::string found = Resources::FindFile(path);
        std::error_code ec;
        // A name with no existing match falls through and is returned unchanged.
        if (std::filesystem::exists(found, ec)) return found;
    }
    return path;
}

bool ReadServiceSettings(const std::string& file, nlohmann::json& out,
                         const std::string& fallback) {
    std::string error;
    // A top-level array is refused too, and `out` may then still hold it, so use `out` only on
    // true.
    if (FileReader::ReadJson(file, out, error) && out.is_object()) return true;
    Debug::LogError(file + ": " + (error.empty() ? "is not a JSON object" : error) + "; " +
                    fallback);
    return false;
}

}  // namespace platform
