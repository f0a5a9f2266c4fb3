// The shipped templates and scenes against the shipped sounds: every sound field names a clip
// that exists, every object that makes a sound has its clip, and no clip is left unplayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = SS_ASSET_DIR;

bool IsSoundField(const std::string& name) {
    return name.starts_with("sfx") || name.starts_with("Sfx") || name.ends_with("Sfx") ||
           name == "bgm";
}

struct SoundField {
    std::string file;       // relative to assets/
    std::string component;  // its type
    std::string field;
    std::string clip;  // the asset path it names; empty when it names none
};

// Every sound field of every component in the JSON files under assets/.
std::vector<SoundField> ShippedSoundFields() {
    std::vector<SoundField> found;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        json doc = json::parse(in, nullptr, false);
        const std::string file = fs::relative(entry.path(), kAssets).string();
        // Components sit under "components" (templates, scenes); catalogue entries are plain.
        auto visit = [&](auto& self, const json& node, const std::string& type) -> void {
            if (node.is_array()) {
                for (const json& item : node) self(self, item, type);
                return;
            }
            if (!node.is_object()) return;
            const std::string here = node.contains("type") && node["type"].is_string()
                                         ? node["type"].get<std::string>()
                                         : type;
            for (const auto& [key, value] : node.items()) {
                // A reference to an object (the sound toggle) is no clip.
                const bool object = value.is_object() && value.contains("ref");
                if (!IsSoundField(key) || object) {
                    self(self, value, here);
                    continue;
                }
                // A clip, or a list of them (the stage's music).
                for (const json& one : value.is_array() ? value : json::array({value})) {
                    std::string clip = one.is_object() && one.contains("asset")
                                           ? one["asset"].get<std::string>()
                                           : "";
                    found.push_back({file, here, key, clip});
                }
            }
        };
        visit(visit, doc, "");
    }
    return found;
}

bool ClipExists(const std::string& asset) {
    return fs::exists(kAssets / (asset + ".wav")) || fs::exists(kAssets / (asset + ".ogg"));
}

TEST(SoundWiringTest, EverySoundOfTheGameIsWiredToAClipThatExists) {
    const std::vector<SoundField> fields = ShippedSoundFields();
    std::map<std::string, std::set<std::string>> wired;  // "file component.field" -> clips
    std::set<std::string> played;
    for (const SoundField& f : fields) {
        EXPECT_TRUE(!f.clip.empty() && ClipExists(f.clip))
            << f.file << " " << f.component << "." << f.field << " names no clip: " << f.clip;
        wired[f.file + " " + f.component + "." + f.field].insert(f.clip);
        played.insert(f.clip);
    }
    // The game's sounds, object by object; a template regenerated without one goes silent.
    const std::map<std::string, std::string> expected = {
        {"StageObjects/Coin.prefab.json Loot.sfxCollected", "Sounds/Coin"},
        {"StageObjects/Key.prefab.json Loot.sfxCollected", "Sounds/Key"},
        {"StageObjects/LootBox.prefab.json LootBox.sfxCollected", "Sounds/LootBox"},
        {"StageObjects/Saw.prefab.json Saw.sfxHit", "Sounds/Saw"},
        {"StageObjects/Laser.prefab.json LaserTrap.sfxHit", "Sounds/Laser"},
        {"StageObjects/Camera.prefab.json WatchCamera.sfxHit", "Sounds/Beep"},
        {"StageObjects/Switch.prefab.json TrapSwitch.sfxTurn", "Sounds/Switch"},
        {"StageObjects/Manhole.prefab.json Manhole.sfxOpen", "Sounds/Teleport"},
        {"Characters/Imposter.prefab.json Imposter.sfxStep", "Sounds/Step"},
        {"Characters/Imposter.prefab.json Imposter.sfxBlow", "Sounds/Blow"},
        {"Characters/Imposter.prefab.json Imposter.sfxDeath", "Sounds/Death"},
        {"Characters/CrewMate.prefab.json CrewMate.sfxDeath", "Sounds/Death"},
        {"Characters/Bullets/BulletHeavy.prefab.json Bullet.explosionSfx", "Sounds/Explosion"},
        {"scenes/Game3D.scene.json StageController3D.sfxAlarm", "Sounds/Alarm"},
        {"scenes/Game3D.scene.json StageController3D.sfxWin", "Sounds/Win"},
        {"scenes/Game3D.scene.json StageController3D.sfxLose", "Sounds/Lose"},
        {"scenes/Game3D.scene.json StageController3D.bgm", "Sounds/MusicStealth"},
        {"scenes/Game3D.scene.json StageController3D.bgm", "Sounds/MusicChase"},
        {"scenes/Splash.scene.json SoundController.SfxButton", "Sounds/Button"},
        {"UI/Shop.prefab.json Shop.sfxPurchase", "Sounds/Purchase"},
        {"UI/GameUI.prefab.json GameUIController.sfxReward", "Sounds/Reward"},
    };
    for (const auto& [where, clip] : expected)
        EXPECT_TRUE(wired[where].contains(clip)) << where << " does not play " << clip;

    // Every shipped sound is played by something, but the star sound: it belongs to the rating
    // stars, which no shipped screen shows yet.
    for (const auto& entry : fs::directory_iterator(kAssets / "Sounds")) {
        const std::string clip = "Sounds/" + entry.path().stem().string();
        if (clip == "Sounds/Star") continue;
        EXPECT_TRUE(played.contains(clip)) << clip << " is never played";
    }
}

}  // namespace
