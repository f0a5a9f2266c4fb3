#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/math/vector2.h"

namespace app {

// Timed input read from a --script file: one JSON object per line, in time order, e.g.
// {"at": 1.5, "tap": [360, 640]}. Points are pixels from the bottom-left of the drawing
// surface; "tap_world" is a ground point seen through the main camera.
class Script {
public:
    enum class Action { Tap, Down, Move, Up, TapWorld, Key };
    struct Step {
        double at = 0;  // seconds of play (game time may stand still meanwhile)
        Action action = Action::Tap;
        platform::Vector2 point;
        platform::KeyCode key = platform::KeyCode::None;
    };

    // The steps of a file; on a fault, none, with "FILE line N: reason" in error.
    static std::optional<Script> Load(const std::string& file, std::string& error);
    static std::optional<Script> Parse(const std::string& text, const std::string& file,
                                       std::string& error);

    // Feeds the input every step due by the game time the coming frame reaches, exactly as a
    // finger or a key would.
    void InjectDue(double frameTime);
    bool finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace app
