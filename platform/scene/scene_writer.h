#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

class GameObject;

// Writes object trees in the loader's file format. Objects get fresh ids in depth-first order;
// references to written objects use those ids, references to assets and templates their
// resource paths. Template instances are written out in full.
class SceneWriter {
public:
    static nlohmann::ordered_json Dump(const std::vector<GameObject*>& roots);
    // Writes the dump to a file; false with the reason in error when it cannot.
    static bool Save(const std::string& file, const std::vector<GameObject*>& roots,
                     std::string* error = nullptr);
};

}  // namespace platform
