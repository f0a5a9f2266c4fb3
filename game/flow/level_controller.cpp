#include "game/flow/level_controller.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/scene/resources.h"

namespace game {

int FallbackTemplate(int levelLimit) {
    int low = std::max(1, levelLimit - 29);
    int high = std::min(levelLimit, levelLimit - 10);
    if (high < low) {  // too few templates for the range: any of them will do
        low = 1;
        high = std::max(1, levelLimit);
    }
    return platform::Random::Range(low, high + 1);
}

std::optional<int> LevelNumberOfName(const std::string& name) {
    size_t underscore = name.find('_');
    if (underscore == std::string::npos) return std::nullopt;
    const char* begin = name.data() + underscore + 1;
    const char* end = name.data() + name.size();
    int n = 0;
    auto [ptr, ec] = std::from_chars(begin, end, n);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

void LevelController::Awake() {
    instance = this;
}

int LevelController::LoadLevel(int level, int levelLimit, bool forcedChange) {
    CurrentLevel = level;
    Level = GetComponentInChildren<SingleStageController>();
    if (Level && !forcedChange) {
        std::optional<int> placed = LevelNumberOfName(Level->gameObject()->name);
        if (!placed) {
            platform::Debug::LogError("The stage " + Level->gameObject()->name +
                                      " is not named Level_N; it plays as level " +
                                      std::to_string(level));
            return level;
        }
        CurrentLevel = *placed;
        return *placed;
    }
    if (Level) {
        platform::Destroy(Level->gameObject());
        Level = nullptr;
    }
    if (level > levelLimit) level = FallbackTemplate(levelLimit);

    const platform::GameObject* stage = StageOverride.get();
    if (!stage) {
        std::string path = levelPrefabPath + levelPrefix + std::to_string(level);
        std::string error;
        stage = platform::Resources::Load<platform::GameObject>(path, &error);
        if (!stage && level != 1) {
            platform::Debug::LogError("The stage template " + path + " cannot be played (" + error +
                                      "); level 1's plays instead");
            level = 1;
            stage = platform::Resources::Load<platform::GameObject>(levelPrefabPath + levelPrefix +
                                                                    "1");
        } else if (!stage) {
            platform::Debug::LogError(error);
        }
    }
    if (!stage) {
        platform::Debug::LogError("No stage template could be loaded for level " +
                                  std::to_string(CurrentLevel));
        return level;
    }
    platform::GameObject* copy = platform::Instantiate(stage, transform());
    Level = copy->GetComponent<SingleStageController>();
    if (!Level)
        platform::Debug::LogError("The stage " + copy->name + " has no SingleStageController");
    return level;
}

int LevelController::GetLevelsCount() const {
    std::filesystem::path folder =
        std::filesystem::path(platform::Resources::AssetFolder()) / levelPrefabPath;
    std::error_code ec;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string file = entry.path().filename().string();
        const std::string suffix = ".prefab.json";
        if (file.size() > suffix.size() && file.ends_with(suffix) &&
            LevelNumberOfName(file.substr(0, file.size() - suffix.size())))
            ++count;
    }
    return count;
}

}  // namespace game
