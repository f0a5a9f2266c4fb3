/*
 * Gathers fixed texts, names and limits as static members, so no object is needed to read them.
 * The tags, the package name and the application name are const, while the page addresses and the
 * layer names can be reassigned while the program runs. Two functions build their texts afresh on
 * each call and hand the caller its own copy.
 */
#pragma once
#include <array>
#include <string>

namespace game {

// The game's shared words: tags, layer names, tolerances and texts.
class Constants {
public:
    static constexpr float EPSILON = 0.00001f;
    // The most coins one crewmate or box drops, and one coin is worth.
    static constexpr int MostCoins = 100;
    static inline const std::string AppName = "";
    static inline const std::string PackageName = "com.zu.";
    // Links are settings: the desktop build reads overrides from the settings file.
    static inline std::string FacebookPageURL = "https://www.facebook.com/silentstationgame";
    static inline std::string StoreURL =
        "https://play.google.com/store/apps/developer?id=Silent+Station";
    // Joined once, when the statics are initialised, so PackageName has to stay declared above it.
    static inline std::string AppURL =
        "https://play.google.com/store/apps/details?id=" + PackageName;

    // The "[score]" mark is returned as it stands; the caller has to put the number in.
    static std::string SharingContent() {
        return "I got [score] score in this awesome " + AppName + " game! Who can beat me?";
    }
    // The array length is part of the return type, so a fifth text means changing the 4 as well.
    static std::array<std::string, 4> RateUsContent() {
        return {"Give us your valuable feedback to improve the game?",
                "Like " + AppName + "? \nRate it please!",
                "Your precious rating is important to " + AppName + ". \nRate now?",
                "Enjoying the game? \nTell others how cool you play it!"};
    }

    struct Tag {
        static inline const std::string Character = "Character";
        static inline const std::string Imposter = "Imposter";
        static inline const std::string CrewMate = "CrewMate";
        static inline const std::string CrewMateTapBox = "CrewMateTapBox";
        static inline const std::string LootBox = "LootBox";
        static inline const std::string Goal = "Goal";
        static inline const std::string Start = "Start";
        static inline const std::string Loot = "Loot";
        static inline const std::string Obstacle = "Obstacle";
        static inline const std::string Manhole = "Manhole";
        static inline const std::string Trap = "Trap";
        static inline const std::string Ground = "Ground";
    };

    // Unlike the tags these are not const: a write changes the name for every later reader.
    struct Layer {
        static inline std::string Obstacle = "Obstacle";
        static inline std::string DisabledGround = "DisabledGround";
        static inline std::string PathPoint = "PathPoint";
    };
};

}  // namespace game
