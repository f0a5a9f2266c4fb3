/*
 * Puts the stage for a level into the scene and returns the level number it settled on. LoadLevel
 * keeps a stage already placed under this object unless a change is forced; otherwise TemplateFor
 * finds the template and PlaceCopy instantiates it. The first copy of a template is checked and
 * the verdict remembered in `checked`, so later loads neither check nor log it again. A template
 * that is missing or refused gives way to level 1's. StageOverride replaces the choice by level
 * and keeps its template out of the unloading done by KeepOnlyTemplate.
 */
#include "game/flow/level_controller.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "game/flow/stage_check.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/scene/resources.h"

namespace game {

// Picks a random template for a level beyond the last one, from a band of up to twenty that ends
// ten short of the limit. A limit of 50 gives 21 to 40. A limit of 10 gives low 1 and high 0, so
// the whole range 1 to 10 is used instead. Range leaves out its upper bound, hence the + 1.
int FallbackTemplate(int levelLimit) {
    int low = std::max(1, levelLimit - 29);
    int high = std::min(levelLimit, levelLimit - 10);
    if (high < low) {  // too few templates for the range: any of them will do
        low = 1;
        high = std::max(1, levelLimit);
    }
    return platform::Random::Range(low, high + 1);
}

namespace {

std::string TemplateFile(const std::string& path) {
    return platform::Resources::FindFile(path + ".prefab.json");
}

// One wording for every faulty template, so that tools can read it: what is wrong, then what
// the game does about it.
void LogTemplate(const std::string& file, const std::string& what, const std::string& reasons,
                 const std::string& outcome = "") {
    platform::Debug::LogError("The stage template " + file + " " + what + " (" + reasons + ")" +
                              outcome);
}

void LogRefused(const std::string& file, const std::string& reasons) {
    LogTemplate(file, "cannot be played", reasons, "; level 1's plays instead");
}

// Checks a fresh copy of a template (null: its root has no stage controller) and logs what is
// wrong with it, in one line; whether it is refused (when it is past the stage limits, or when
// refusing is allowed and it cannot be played).
bool CheckCopy(const SingleStageController* copy, const std::string& file, bool mayRefuse) {
    StageFaults faults;
    if (copy)
        faults = CheckStage(*copy);
    else
        faults.blocking.push_back("its root has no SingleStageController");
    // Gathered with the gravest first, so that one log line names everything wrong with the
    // template.
    std::vector<std::string> reasons = faults.unbounded;
    reasons.insert(reasons.end(), faults.blocking.begin(), faults.blocking.end());
    reasons.insert(reasons.end(), faults.minor.begin(), faults.minor.end());
    // Unbounded faults refuse a template even when mayRefuse is false; blocking ones only when it
    // is true; minor ones never do.
    const bool refused = !faults.unbounded.empty() || (mayRefuse && !faults.blocking.empty());
    // The outcome logged has to match what the caller does next: level 1's stage is promised only
    // where mayRefuse is true.
    if (refused && !mayRefuse)
        LogTemplate(file, "cannot be played", Describe(reasons), "; it is not played");
    else if (refused)
        LogRefused(file, Describe(reasons));
    else if (!faults.blocking.empty())
        LogTemplate(file, "cannot be played", Describe(reasons), "; it plays as it is");
    else if (!faults.empty())
        LogTemplate(file, "plays with faults", Describe(reasons));
    return refused;
}

platform::GameObject* LevelOneTemplate(const std::string& folder, std::string& file) {
    std::string path = folder + LevelController::levelPrefix + "1";
    file = TemplateFile(path);
    return platform::Resources::Load<platform::GameObject>(path);
}

}  // namespace

// Reads what follows the first underscore, which must be a number to the very end: "Level_12"
// gives 12, while "Level_", "Level_12b" and a number too large for int give nothing.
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
    // A stage already in the scene wins over the level asked for: with Level_7 placed, a request
    // for 3 plays and returns 7.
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
        // Cleared at once because the destroyed stage goes only at the end of the frame, and Level
        // must not point to it if no new stage can be placed.
        Level = nullptr;
    }
    // Only the local number changes; CurrentLevel keeps the level asked for. Level 75 with a limit
    // of 50 leaves 75 there, while the template comes from 21 to 40.
    if (level > levelLimit) level = FallbackTemplate(levelLimit);

    std::string file;
    platform::GameObject* stage = TemplateFor(level, file);
    // A player's level falls back to level 1's stage; a stage asked for by name (--stage), or
    // level 1's own, plays as it is, its faults logged.
    const bool mayRefuse = !StageOverride && level != 1;
    if (stage && !PlaceCopy(*stage, file, mayRefuse)) {
        level = 1;
        stage = LevelOneTemplate(levelPrefabPath, file);
        if (stage) PlaceCopy(*stage, file, false);
    }
    if (!stage)
        platform::Debug::LogError("No stage template could be loaded for level " +
                                  std::to_string(CurrentLevel));
    else if (!StageOverride)
        KeepOnlyTemplate(*stage);
    return level;
}

void LevelController::KeepOnlyTemplate(platform::GameObject& stage) {
    // Loading the same template again must not unload it, so only a different predecessor is
    // released. This runs after the new copy is placed.
    if (templateInPlay && templateInPlay.get() != &stage)
        platform::Resources::UnloadTemplate(platform::Resources::PathOf(templateInPlay.get()));
    templateInPlay = &stage;
}

// `level` is also an output: it becomes 1 when the template asked for cannot be loaded, so that
// the caller returns the level really used. An override leaves it as it was.
platform::GameObject* LevelController::TemplateFor(int& level, std::string& file) {
    if (StageOverride) {
        file = StageOverrideFile.empty() ? StageOverride->name : StageOverrideFile;
        return StageOverride.get();
    }
    std::string path = levelPrefabPath + levelPrefix + std::to_string(level);
    file = TemplateFile(path);
    std::string error;
    platform::GameObject* stage = platform::Resources::Load<platform::GameObject>(path, &error);
    if (stage) return stage;
    // Level 1 has nothing to fall back to, so its load error is logged as it stands and null goes
    // back to the caller.
    if (level == 1) {
        platform::Debug::LogError(error);
        return nullptr;
    }
    LogRefused(file, error);
    level = 1;
    return LevelOneTemplate(levelPrefabPath, file);
}

bool LevelController::PlaceCopy(platform::GameObject& stage, const std::string& file,
                                bool mayRefuse) {
    // Entries whose template is gone are dropped first, so a template loaded anew is checked
    // afresh.
    std::erase_if(checked, [](const CheckedTemplate& c) { return !c.stage; });
    auto known = std::ranges::find_if(
        checked, [&stage](const CheckedTemplate& c) { return c.stage.get() == &stage; });
    if (known != checked.end() && known->refused) return false;  // said when it first came
    platform::GameObject* copy = platform::Instantiate(&stage, transform());
    Level = copy->GetComponent<SingleStageController>();
    // The first verdict stands, whatever mayRefuse is now.
    if (known != checked.end()) return true;
    // The check runs on the placed copy, and a root without a stage controller counts as a
    // blocking fault. With refusing off, such a copy stays and the result is true although Level
    // is null.
    const bool refused = CheckCopy(Level.get(), file, mayRefuse);
    checked.push_back({&stage, refused});
    if (!refused) return true;
    copy->SetActive(false);  // out of play at once; the destroy comes at the end of the frame
    platform::Destroy(copy);
    Level = nullptr;
    return false;
}

int LevelController::GetLevelsCount() const {
    std::filesystem::path folder =
        std::filesystem::path(platform::Resources::AssetFolder()) / levelPrefabPath;
    std::error_code ec;
    int count = 0;
    // Counts files, not the highest number: Level_1, Level_2 and Level_5 give 3. A folder that
    // cannot be opened sets `ec` and yields no entries, so the count is 0.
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
