#pragma once
#include <vector>

namespace game {

// The player's progress, saved whole as one JSON record. A fresh record is the first run's.
class GameData {
public:
    int ChestKey = 0;
    int Coin = 0;
    int BestScore = 0;
    int Level = 0;  // next level to play
    int SkinID = 0;
    int WeaponID = 0;
    int LastUnlockItemByLevel = -1;  // index into the level-unlock track; -1 for none
    std::vector<int> SkinIDs{0};
    std::vector<int> SkinUnlockProgress;  // by skin ID
    std::vector<int> WeaponIDs;
    std::vector<int> WeaponUnlockProgress;  // by weapon ID

    template <class V>
    void Fields(V& v) {
        v("ChestKey", ChestKey);
        v("Coin", Coin);
        v("BestScore", BestScore);
        v("Level", Level);
        v("SkinID", SkinID);
        v("WeaponID", WeaponID);
        v("LastUnlockItemByLevel", LastUnlockItemByLevel);
        v("SkinIDs", SkinIDs);
        v("SkinUnlockProgress", SkinUnlockProgress);
        v("WeaponIDs", WeaponIDs);
        v("WeaponUnlockProgress", WeaponUnlockProgress);
    }
};

}  // namespace game
