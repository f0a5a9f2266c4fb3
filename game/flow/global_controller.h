#pragma once
#include <string>

#include "platform/math/vector2.h"

namespace game {

// Run-wide state that lives until the program ends; nothing here is saved by this class.
class GlobalController {
public:
    static inline platform::Vector2 ScreenResolution{1280, 720};
    static inline float StageCameraSize = 5;
    static inline platform::Vector2 FixedStageResolution{720, 1280};
    static inline bool IsTutDone = false;
    static inline bool IsHapticOn = false;
    static inline bool IsSoundOn = false;
    static inline bool IsDailyShown = false;
    static inline int LoginDay = 0;
    static inline bool IsRated = false;
    static inline int PlayTimes = 0;
    static inline float ScreenRatio = 0;
    static inline int LossTimes = 0;
    static inline int TotalDistance = 0;
    static inline int ReplayingLevel = 0;
    // "Splash" once the splash scene has run; "Game3D" when the game scene was started directly.
    static inline std::string StartSceneName = "Game3D";
};

}  // namespace game
