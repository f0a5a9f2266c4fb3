#pragma once
#include <string>

namespace platform {

// Where a service's settings or data file named by `path` is: a full path as it stands; a
// relative one in the asset folders when one holds it, else as it stands (a command-line path
// from the working folder).
std::string ResolveServiceFile(const std::string& path);

}  // namespace platform
