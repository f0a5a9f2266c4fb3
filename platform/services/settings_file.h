#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// Where a service's settings or data file named by `path` is: a full path as it stands; a
// relative one in the asset folders when one holds it, else as it stands (a command-line path
// from the working folder).
std::string ResolveServiceFile(const std::string& path);

// Reads a service's settings file, which holds one JSON object. When it cannot, one line names
// the file, the reason and `fallback` (what the service does instead), and the answer is false.
bool ReadServiceSettings(const std::string& file, nlohmann::json& out, const std::string& fallback);

}  // namespace platform
