/*
 * Resolves a service path, trying the asset folders for relative ones.
 */
#include "platform/services/settings_file.h"

#include <filesystem>

#include "platform/scene/resources.h"

namespace platform {

std::string ResolveServiceFile(const std::string& path) {
    if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
    if (Resources::IsSafePath(path)) {
        std::string found = Resources::FindFile(path);
        // With an error code a failing check counts as not found instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(found, ec)) return found;
    }
    return path;
}

}  // namespace platform
