/*
 * Turns a script text into timed steps and plays them back as injected pointer and key input. Load
 * reads the file and hands its text to Parse, which gives ReadStep each line that isn't blank,
 * together with the time of the step before it. The first refused line throws away the whole
 * script. InjectDue then moves the cursor next_ forward through the steps, stopping at the first
 * one not yet due, so it depends on the time order that parsing enforces.
 */
#include "app/script.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/file_reader.h"
#include "platform/core/json_depth.h"
#include "platform/render/camera.h"

namespace app {

namespace {

using nlohmann::json;
using platform::Vector2;

struct ActionName {
    const char* name;
    Script::Action action;
};
// ReadStep looks keys up here and quotes the name in its errors. A new action needs a row here, a
// case in InjectDue and a mention in the "no action" message.
constexpr ActionName kActions[] = {
    {"tap", Script::Action::Tap},
    {"down", Script::Action::Down},
    {"move", Script::Action::Move},
    {"up", Script::Action::Up},
    {"tap_world", Script::Action::TapWorld},
    {"key", Script::Action::Key},
};

// The finite test follows the conversion to float because a value such as 1e300 fits a double but
// not a float. When it fails, out has already been overwritten.
bool ReadPoint(const json& value, Vector2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// The step a line holds; the reason it is refused otherwise.
std::optional<Script::Step> ReadStep(const std::string& line, double after, std::string& why) {
    // Nesting depth is checked on the raw text, before the parser sees the line.
    if (why = platform::JsonDepth::Check(line); !why.empty()) return std::nullopt;
    // With false as the third argument, bad JSON comes back as a discarded value instead of an
    // exception.
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    Script::Step step;
    auto at = j.find("at");
    if (at == j.end() || !at->is_number() || !std::isfinite(at->get<double>()) ||
        at->get<double>() < 0) {
        why = "\"at\" must be a number of seconds, 0 or more";
        return std::nullopt;
    }
    step.at = at->get<double>();
    // Equal times pass, so a down and an up may share one "at" and keep their file order.
    if (step.at < after) {
        why = "\"at\" goes back in time";
        return std::nullopt;
    }
    const ActionName* found = nullptr;
    // Each key other than "at" must name an action, and one action is the limit: "tap" beside "up"
    // is refused.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "at") continue;
        const ActionName* named = nullptr;
        for (const ActionName& a : kActions)
            if (it.key() == a.name) named = &a;
        if (!named) {
            why = "unknown key \"" + it.key() + "\"";
            return std::nullopt;
        }
        if (found) {
            why = "more than one action";
            return std::nullopt;
        }
        found = named;
    }
    if (!found) {
        why = "no action (tap, down, move, up, tap_world or key)";
        return std::nullopt;
    }
    step.action = found->action;
    const json& value = j[found->name];
    if (step.action == Script::Action::Key) {
        std::optional<platform::KeyCode> key =
            value.is_string() ? platform::EnumParse<platform::KeyCode>(value.get<std::string>())
                              : std::nullopt;
        // None and Count are enumerators but not keys, so a name that parses to either is refused
        // too.
        if (!key || *key == platform::KeyCode::None || *key == platform::KeyCode::Count) {
            why = "\"key\" must name a key, such as \"A\"";
            return std::nullopt;
        }
        step.key = *key;
    } else if (!ReadPoint(value, step.point)) {
        why = std::string("\"") + found->name + "\" must be a point [x, y]";
        return std::nullopt;
    }
    return step;
}

}  // namespace

std::optional<Script> Script::Load(const std::string& file, std::string& error) {
    std::string text;
    if (!platform::FileReader::ReadText(file, text, error)) {
        error = file + ": " + error;
        return std::nullopt;
    }
    return Parse(text, file, error);
}

std::optional<Script> Script::Parse(const std::string& text, const std::string& file,
                                    std::string& error) {
    Script script;
    std::istringstream lines(text);
    std::string line;
    double last = 0;
    // Blank lines are skipped but still counted, so the number in an error matches the line in the
    // file. Including \r lets blank lines with Windows endings pass.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string why;
        std::optional<Step> step = ReadStep(line, last, why);
        if (!step) {
            error = file + " line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        last = step->at;
        script.steps_.push_back(*step);
    }
    return script;
}

void Script::InjectDue(double frameTime) {
    using platform::Input;
    constexpr int kFinger = 0;
    // The small tolerance lets a step at 1.5 fire when summed frame times reach 1.4999999999.
    // After a long frame, all the overdue steps go in at once, in order.
    for (; next_ < steps_.size() && steps_[next_].at <= frameTime + 1e-9; ++next_) {
        const Step& s = steps_[next_];
        Vector2 point = s.point;
        switch (s.action) {
            case Action::Down:
                Input::InjectPointerDown(kFinger, point);
                break;
            case Action::Move:
                Input::InjectPointerMove(kFinger, point);
                break;
            case Action::Up:
                Input::InjectPointerUp(kFinger, point);
                break;
            case Action::TapWorld: {
                platform::Camera* cam = platform::Camera::main();
                // Without a camera the step is logged and dropped: break leaves the switch, but
                // the loop still advances next_.
                if (!cam) {
                    platform::Debug::LogError("Script: no main camera to aim a tap_world through");
                    break;
                }
                platform::Vector3 screen = cam->WorldToScreenPoint({point.x, point.y, 0});
                point = {screen.x, screen.y};
                [[fallthrough]];
            }
            case Action::Tap:
                Input::InjectPointerDown(kFinger, point);
                Input::InjectPointerUp(kFinger, point);
                break;
            case Action::Key:
                Input::InjectKeyDown(s.key);
                Input::InjectKeyUp(s.key);
                break;
        }
    }
}

}  // namespace app
