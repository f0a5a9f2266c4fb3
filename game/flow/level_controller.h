#pragma once
#include <string>
#include <vector>

#include "game/flow/single_stage_controller.h"
#include "platform/core/component.h"

namespace game {

// The game scene's one stage loader: picks the template for a level number and puts a copy of
// it under itself.
class LevelController : public platform::Behaviour {
public:
    static LevelController* Instance() { return instance.get(); }

    std::string levelPrefabPath = "StageLevel/";
    static inline const std::string levelPrefix = "Level_";
    std::string levelPrefabBasePath = "Base/";  // authoring only
    int CurrentLevel = 0;
    platform::Ref<SingleStageController> Level;
    std::vector<platform::Ref<platform::GameObject>> LootPrefabs;  // one per loot type

    // A stage template that replaces the numbered ones for every level (the --stage option),
    // and the file it came from, named when it fails its check.
    static inline platform::Ref<platform::GameObject> StageOverride;
    static inline std::string StageOverrideFile;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("levelPrefabPath", levelPrefabPath);
        v("levelPrefabBasePath", levelPrefabBasePath);
        v("LootPrefabs", LootPrefabs);
    }

    void Awake() override;

    // Loads the stage for `level` and returns the number of the template in play. A stage
    // already under this object is played as it is, unless forcedChange replaces it.
    int LoadLevel(int level, int levelLimit, bool forcedChange);
    // The stage templates found under levelPrefabPath.
    int GetLevelsCount() const;

private:
    // The template to play for a level: the --stage one, else the numbered one, else (with the
    // fault logged) level 1's, which sets level to 1. Null when none can be loaded.
    platform::GameObject* TemplateFor(int& level, std::string& file);
    // Puts a copy of the template under this object as Level and checks it the first time the
    // template comes, so that its faults are logged once a run. A copy that cannot be played is
    // taken away again when refusing is allowed, and the template is not copied again: false.
    bool PlaceCopy(platform::GameObject& stage, const std::string& file, bool mayRefuse);

    // Unloads the template the last level was copied from once another is in play, so that a
    // run holds one level's template (and parsed file) at a time, not every level it visited.
    // Refused templates are never in play, so they stay loaded and are not checked again.
    static void KeepOnlyTemplate(platform::GameObject& stage);

    struct CheckedTemplate {
        platform::Ref<platform::GameObject> stage;  // empty once the template is unloaded
        bool refused = false;
    };
    static inline std::vector<CheckedTemplate> checked;
    static inline platform::Ref<platform::GameObject> templateInPlay;
    static inline platform::Ref<LevelController> instance;
};

// The template played for a level above the released count. Levels past the released ones
// replay one from 29 to 10 places below the last released; with fewer templates than that the
// draw keeps to the part of that range that exists, or to all of them when none of it does.
int FallbackTemplate(int levelLimit);

// N from a stage object named "Level_N"; none when the name has no number after its first "_".
std::optional<int> LevelNumberOfName(const std::string& name);

}  // namespace game
