#pragma once
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "platform/core/file_reader.h"

// The benchmarks that measure a whole level take the biggest one shipped.
namespace bench {

// The shipped level whose stage template holds the most objects; SS_BUDGET_LEVEL=N picks
// another.
inline int BiggestLevel() {
    if (const char* given = getenv("SS_BUDGET_LEVEL")) return atoi(given);
    static const std::regex name("Level_([0-9]+)\\.prefab\\.json");
    int best = 1, most = -1;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SS_ASSET_DIR) + "/StageLevel")) {
        std::smatch m;
        std::string file = entry.path().filename().string(), text, error;
        if (!std::regex_match(file, m, name)) continue;
        if (!platform::FileReader::ReadText(entry.path().string(), text, error)) continue;
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object() || !json["objects"].is_array()) continue;
        int count = static_cast<int>(json["objects"].size());
        if (count > most) most = count, best = std::stoi(m[1]);
    }
    return best;
}

}  // namespace bench
