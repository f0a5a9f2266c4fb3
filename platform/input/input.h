#pragma once
#include <SDL2/SDL_events.h>

#include <string_view>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Keys the game and its tools read; letters and digits follow the order of the alphabet.
enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

template <>
struct EnumNames<KeyCode> {
    static constexpr EnumEntry items[] = {
        {"None", 0},    {"Backspace", 1}, {"Tab", 2},       {"Return", 3},    {"Escape", 4},
        {"Space", 5},   {"UpArrow", 6},   {"DownArrow", 7}, {"LeftArrow", 8}, {"RightArrow", 9},
        {"Alpha0", 10}, {"Alpha1", 11},   {"Alpha2", 12},   {"Alpha3", 13},   {"Alpha4", 14},
        {"Alpha5", 15}, {"Alpha6", 16},   {"Alpha7", 17},   {"Alpha8", 18},   {"Alpha9", 19},
        {"A", 20},      {"B", 21},        {"C", 22},        {"D", 23},        {"E", 24},
        {"F", 25},      {"G", 26},        {"H", 27},        {"I", 28},        {"J", 29},
        {"K", 30},      {"L", 31},        {"M", 32},        {"N", 33},        {"O", 34},
        {"P", 35},      {"Q", 36},        {"R", 37},        {"S", 38},        {"T", 39},
        {"U", 40},      {"V", 41},        {"W", 42},        {"X", 43},        {"Y", 44},
        {"Z", 45},      {"F1", 46},       {"F2", 47},       {"F3", 48},       {"F4", 49},
        {"F5", 50},     {"F6", 51},       {"F7", 52},       {"F8", 53},       {"F9", 54},
        {"F10", 55},    {"F11", 56},      {"F12", 57},
    };
};

// One finger on the screen. Positions are pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// Touches, the mouse (the first finger) and keys, as they stand this frame. Raw events, from
// the window or from injection, queue up and are applied once per frame by Update(), so every
// reader in a frame sees the same state and a press and release that arrive together still
// give one frame down and one frame up.
class Input {
public:
    static int touchCount() { return static_cast<int>(touches().size()); }
    static const Touch& GetTouch(int index) { return touches()[static_cast<size_t>(index)]; }
    static const std::vector<Touch>& touches();
    // The finger with this id, or null.
    static const Touch* FindTouch(int fingerId);

    // The first finger's position while it is down, else where the mouse last hovered.
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // "Horizontal" (left/right arrows, A/D) or "Vertical" (down/up arrows, S/W): −1, 0 or 1,
    // unsmoothed.
    static float GetAxis(std::string_view axisName);

    // Injection: tests, scripts and the autoplay bot act exactly as a finger would.
    static void InjectPointerDown(int fingerId, Vector2 position);
    static void InjectPointerMove(int fingerId, Vector2 position);
    static void InjectPointerUp(int fingerId, Vector2 position);
    static void InjectPointerCancel(int fingerId);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);

    // Window events: the mouse is finger 0, touch fingers take the lowest free ids, SDL's
    // top-left pixels become bottom-left ones.
    static void FeedSdlEvent(const SDL_Event& event);
    static KeyCode FromSdlKey(SDL_Keycode key);

    // Applies the queued events: called once per frame by the system Install() adds.
    static void Update();
    static void Install();
    // Forgets every finger, key and queued event (tests and scene resets).
    static void Reset();
};

}  // namespace platform
