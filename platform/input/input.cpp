/*
 * Turns SDL events and injected input into touches and keys that hold still for a frame. Events
 * are translated, put in one queue and left there until Update, which first ages the last frame's
 * state and then applies what it can. A finger or key changes state at most once a frame, so a
 * press and release that arrive together are seen in two successive frames. Finger 0 doubles as
 * the left mouse button, which is why the mouse queries look up that touch. The queue, the touches
 * and the key flags share a single state object that Reset replaces.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/screen.h"

namespace platform {

namespace {

// One queued change: pointer events use the id and position, key events use the key.
struct RawEvent {
    enum Kind { Down, Move, Up, Cancel, KeyDown, KeyUp } kind;
    int id = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;

    bool isKey() const { return kind == KeyDown || kind == KeyUp; }
    // The finger or key it changes: one change of each a frame, the rest wait in order.
    long long source() const {
        // Keys are shifted by 2^32, beyond any int finger id, so finger 5 and the key of value 5
        // stay separate sources.
        return isKey() ? (1LL << 32) + static_cast<long long>(key) : static_cast<long long>(id);
    }
};

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
// Two taps this close in time and place make a double tap.
constexpr float kMultiTapSeconds = 0.5f;
constexpr float kMultiTapPixels = 50.0f;

struct State {
    std::deque<RawEvent> queue;
    // A source has an entry only while events of it wait, so the map's size is the number of
    // waiting sources; Update's loop ends by it.
    std::map<long long, size_t> queuedBySource;  // how many events of each source wait
    std::vector<Touch> touches;
    // Held lasts from press to release; down and up last for the one frame in which the change was
    // applied.
    std::array<bool, kKeyCount> held{}, down{}, up{};
    // Motion writes the pending position and Update copies it, so the hover position does not
    // shift within a frame.
    Vector2 hover, pendingHover;
    // Negative until a first tap has ended, which keeps the first press from counting as a second
    // tap.
    double lastTapTime = -1;
    Vector2 lastTapPosition;
    int lastTapCount = 0;
    std::vector<std::pair<SDL_FingerID, int>> sdlFingers;
    bool sdlMouseHeld = false;
};

State& S() {
    static State state;
    return state;
}

size_t KeyIndex(KeyCode key) {
    return static_cast<size_t>(key);
}

bool ValidKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count;
}

// Also finds a touch that ended this frame, as it stays listed until the next Update.
Touch* Find(int fingerId) {
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Finished(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

// Time runs from the last release to this press. After a release at 10.0 s at (100, 100), a press
// at 10.3 s at (130, 140) is exactly 50 pixels away and counts 2; at 10.6 s it would count 1.
int TapCountFor(Vector2 position) {
    State& s = S();
    bool quick =
        s.lastTapTime >= 0 && Time::unscaledTimeAsDouble() - s.lastTapTime <= kMultiTapSeconds;
    bool near = Vector2::Distance(position, s.lastTapPosition) <= kMultiTapPixels;
    return quick && near ? s.lastTapCount + 1 : 1;
}

// Applies one event; false when it has to wait for the next frame because its finger or key
// already changed state in this one.
bool Apply(const RawEvent& e, std::vector<int>& changedFingers, std::vector<KeyCode>& changedKeys) {
    State& s = S();
    auto fingerChanged = [&](int id) {
        return std::find(changedFingers.begin(), changedFingers.end(), id) != changedFingers.end();
    };
    switch (e.kind) {
        case RawEvent::Down: {
            // Must come before the lookup: a touch that ended this frame is still listed, and a
            // new press of that finger would be dropped as a repeat instead of waiting.
            if (fingerChanged(e.id)) return false;
            if (Find(e.id)) return true;  // already down: a repeated press changes nothing
            s.touches.push_back({e.id, e.position, {}, TouchPhase::Began, TapCountFor(e.position)});
            changedFingers.push_back(e.id);
            return true;
        }
        case RawEvent::Move:
        case RawEvent::Up:
        case RawEvent::Cancel: {
            Touch* t = Find(e.id);
            if (!t || Finished(*t)) return true;  // a stray event for a finger that is not down
            // Even a move waits after a press, so the frame that shows Began keeps the pressed
            // position. With a press, a move and a release queued together, the press takes one
            // frame, and the move and release share the next.
            if (fingerChanged(e.id)) return false;
            // A cancel carries no position, so the touch ends where it last was.
            Vector2 position = e.kind == RawEvent::Cancel ? t->position : e.position;
            // Adds up over the frame: moves of 3 and then 4 pixels give a delta of 7.
            t->deltaPosition += position - t->position;
            t->position = position;
            if (e.kind == RawEvent::Move) {
                if (t->deltaPosition != Vector2::zero()) t->phase = TouchPhase::Moved;
                return true;
            }
            t->phase = e.kind == RawEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            changedFingers.push_back(e.id);
            // A cancelled touch is no tap, so it leaves the tap history alone.
            if (e.kind == RawEvent::Up) {
                s.lastTapTime = Time::unscaledTimeAsDouble();
                s.lastTapPosition = t->position;
                s.lastTapCount = t->tapCount;
            }
            return true;
        }
        case RawEvent::KeyDown:
        case RawEvent::KeyUp: {
            if (std::find(changedKeys.begin(), changedKeys.end(), e.key) != changedKeys.end())
                return false;
            bool press = e.kind == RawEvent::KeyDown;
            size_t k = KeyIndex(e.key);
            // A repeat changes nothing and does not use up the key's one change for this frame.
            if (s.held[k] == press) return true;
            s.held[k] = press;
            (press ? s.down : s.up)[k] = true;
            changedKeys.push_back(e.key);
            return true;
        }
    }
    return true;
}

// The count and the queue must grow together, as Update lowers the count for each event it
// applies.
void Push(RawEvent e) {
    ++S().queuedBySource[e.source()];
    S().queue.push_back(e);
}

// Window rows count down from the top, positions here count up from the bottom: with a height of
// 600, row 0 becomes 599 and row 599 becomes 0.
Vector2 FromWindowPixels(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(Screen::height() - 1 - y)};
}

Vector2 FromNormalised(float x, float y) {
    return {x * static_cast<float>(Screen::width()),
            (1.0f - y) * static_cast<float>(Screen::height())};
}

// Gives -1 for a finger that is not tracked, such as one forgotten when focus was lost.
int FingerFor(SDL_FingerID sdlId) {
    for (auto& [id, finger] : S().sdlFingers)
        if (id == sdlId) return finger;
    return -1;
}

void LoseFocus() {
    State& s = S();
    // The cancels and key releases go through the queue, so game code sees them as ordinary
    // endings in a later frame.
    for (const Touch& t : s.touches) Push({RawEvent::Cancel, t.fingerId, {}, KeyCode::None});
    for (size_t k = 1; k < kKeyCount; ++k)
        if (s.held[k]) Push({RawEvent::KeyUp, 0, {}, static_cast<KeyCode>(k)});
    // With the mapping gone, later motion or release events of these fingers are ignored until
    // they press again.
    s.sdlFingers.clear();
    s.sdlMouseHeld = false;
}

}  // namespace

const std::vector<Touch>& Input::touches() {
    return S().touches;
}

// Null when the finger is not listed. The pointer leads into the live list, so it should not be
// kept past the frame.
const Touch* Input::FindTouch(int fingerId) {
    return Find(fingerId);
}

// A touch of finger 0 wins over the hovering mouse, also in the frame in which it ends.
Vector3 Input::mousePosition() {
    const Touch* t = Find(0);
    Vector2 p = t ? t->position : S().hover;
    return {p.x, p.y, 0};
}

bool Input::GetMouseButton(int button) {
    const Touch* t = button == 0 ? Find(0) : nullptr;
    return t && !Finished(*t);
}

// True for one frame, since Update turns Began into Stationary; buttons other than 0 are never
// down.
bool Input::GetMouseButtonDown(int button) {
    const Touch* t = button == 0 ? Find(0) : nullptr;
    return t && t->phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) {
    const Touch* t = button == 0 ? Find(0) : nullptr;
    return t && Finished(*t);
}

bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && S().held[KeyIndex(key)];
}

bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && S().down[KeyIndex(key)];
}

bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && S().up[KeyIndex(key)];
}

// A press of finger 0 counts as a key here.
bool Input::anyKey() {
    const auto& held = S().held;
    return std::find(held.begin(), held.end(), true) != held.end() || GetMouseButton(0);
}

bool Input::anyKeyDown() {
    const auto& down = S().down;
    return std::find(down.begin(), down.end(), true) != down.end() || GetMouseButtonDown(0);
}

float Input::GetAxis(std::string_view axisName) {
    // Opposite directions cancel out: the left arrow held with D gives 0. The result is -1, 0 or
    // 1, without smoothing.
    auto pair = [](KeyCode neg, KeyCode negAlt, KeyCode pos, KeyCode posAlt) {
        float v = 0;
        if (GetKey(neg) || GetKey(negAlt)) v -= 1;
        if (GetKey(pos) || GetKey(posAlt)) v += 1;
        return v;
    };
    if (axisName == "Horizontal")
        return pair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    if (axisName == "Vertical")
        return pair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    return 0;
}

// Positions are in pixels from the bottom left, and nothing shows before the next Update.
void Input::InjectPointerDown(int fingerId, Vector2 position) {
    Push({RawEvent::Down, fingerId, position, KeyCode::None});
}

void Input::InjectPointerMove(int fingerId, Vector2 position) {
    Push({RawEvent::Move, fingerId, position, KeyCode::None});
}

void Input::InjectPointerUp(int fingerId, Vector2 position) {
    Push({RawEvent::Up, fingerId, position, KeyCode::None});
}

void Input::InjectPointerCancel(int fingerId) {
    Push({RawEvent::Cancel, fingerId, {}, KeyCode::None});
}

void Input::InjectKeyDown(KeyCode key) {
    // Unmapped SDL keys arrive as None and stop here, before they could index the key arrays.
    if (ValidKey(key)) Push({RawEvent::KeyDown, 0, {}, key});
}

void Input::InjectKeyUp(KeyCode key) {
    if (ValidKey(key)) Push({RawEvent::KeyUp, 0, {}, key});
}

void Input::FeedSdlEvent(const SDL_Event& event) {
    State& s = S();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            Vector2 p = FromWindowPixels(event.button.x, event.button.y);
            // While this is set, motion also moves finger 0, and a new touch may not take that
            // number.
            s.sdlMouseHeld = event.type == SDL_MOUSEBUTTONDOWN;
            if (s.sdlMouseHeld)
                InjectPointerDown(0, p);
            else
                InjectPointerUp(0, p);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Vector2 p = FromWindowPixels(event.motion.x, event.motion.y);
            s.pendingHover = p;
            if (s.sdlMouseHeld) InjectPointerMove(0, p);
            return;
        }
        case SDL_FINGERDOWN: {
            // Touches that SDL makes of the mouse: the mouse events carry them.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // Takes the lowest free number, so the first finger acts as the mouse. With 0 and 1
            // down, lifting 0 gives the next finger 0 again.
            int finger = 0;
            auto taken = [&](int id) {
                if (id == 0 && s.sdlMouseHeld) return true;
                return std::any_of(s.sdlFingers.begin(), s.sdlFingers.end(),
                                   [&](const auto& m) { return m.second == id; });
            };
            while (taken(finger)) ++finger;
            s.sdlFingers.emplace_back(event.tfinger.fingerId, finger);
            InjectPointerDown(finger, FromNormalised(event.tfinger.x, event.tfinger.y));
            return;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            int finger = FingerFor(event.tfinger.fingerId);
            if (finger < 0) return;
            Vector2 p = FromNormalised(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERMOTION) {
                InjectPointerMove(finger, p);
                return;
            }
            InjectPointerUp(finger, p);
            // The number is free at once although the release may still wait; a new press under it
            // queues behind that release.
            std::erase_if(s.sdlFingers, [&](const auto& m) { return m.second == finger; });
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;
            KeyCode key = FromSdlKey(event.key.keysym.sym);
            if (event.type == SDL_KEYDOWN)
                InjectKeyDown(key);
            else
                InjectKeyUp(key);
            return;
        }
        case SDL_WINDOWEVENT:
            // Releases made while the window is away never arrive; let go of everything.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LoseFocus();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            LoseFocus();
            return;
        default:
            return;
    }
}

KeyCode Input::FromSdlKey(SDL_Keycode key) {
    // Relies on letters, digits and function keys being consecutive in KeyCode too: SDLK_c is 2
    // past SDLK_a and lands 2 past A.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

void Input::Update() {
    State& s = S();
    // Finished touches have had their frame. They go before the queue is read, so a waiting press
    // of the same finger can begin a new touch.
    std::erase_if(s.touches, Finished);
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.down.fill(false);
    s.up.fill(false);
    s.hover = s.pendingHover;
    // An event that must wait holds back the later events of its own finger or key only. Once
    // every source still queued is held back, the rest of the queue waits as it is, unread: a
    // script of a million presses of one finger costs a frame one press, not a million.
    std::vector<int> changedFingers;
    std::vector<KeyCode> changedKeys;
    // Sources that already have an event waiting in this frame.
    std::vector<long long> held;
    std::vector<RawEvent> waiting;
    size_t read = 0;
    // For press 0, release 0, press 0 and key A: the first press applies, the release and second
    // press wait, A applies and leaves the count map, and the loop ends with one source held out
    // of one.
    for (; read < s.queue.size() && held.size() < s.queuedBySource.size(); ++read) {
        const RawEvent& e = s.queue[read];
        const long long source = e.source();
        const bool isHeld = std::find(held.begin(), held.end(), source) != held.end();
        if (!isHeld && Apply(e, changedFingers, changedKeys)) {
            if (--s.queuedBySource[source] == 0) s.queuedBySource.erase(source);
            continue;
        }
        if (!isHeld) held.push_back(source);
        waiting.push_back(e);
    }
    // The events that were held back return to the front, ahead of the unread ones, so each source
    // keeps its order.
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(read));
    s.queue.insert(s.queue.begin(), waiting.begin(), waiting.end());
}

void Input::Install() {
    Engine::AddSystem(Phase::Input, "Input", [](float) { Update(); });
}

void Input::Reset() {
    // Drops waiting events and the tap history too, and ends touches without showing an Ended or
    // Canceled phase.
    S() = State{};
}

}  // namespace platform
