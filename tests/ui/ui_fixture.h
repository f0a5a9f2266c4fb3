/*
 * Gives UI tests what they share: functions that build canvases and elements in the active scene,
 * a fixture that feeds fingers to the engine frame by frame, and components that log the pointer
 * events they receive. Injected input is acted on when a frame runs, so the finger helpers inject
 * first and then step. Scenes, input and engine are global state, which the fixture clears after
 * each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_transform.h"

// The font the game ships, loaded once.
inline platform::Font* TestFont() {
    // The loader runs on the first call only, and the static pointer owns the font until the
    // process ends, so callers must not delete it. If loading fails, that first call reports the
    // error and later calls return null without a new report.
    static std::unique_ptr<platform::Font> font = [] {
        std::string error;
        auto f = platform::Font::Load(SS_ASSET_DIR "/fonts/DejaVuSans.ttf", error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return font.get();
}

// A root overlay canvas; its world units are screen pixels.
inline platform::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    platform::GameObject* go = platform::Scenes::Active().CreateObject(name);
    // Added before the canvas, which gives this rectangle the screen's size when it is added.
    go->AddComponent<platform::RectTransform>();
    auto* canvas = go->AddComponent<platform::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// An element centred on `center` (parent-relative, anchors at the parent's middle).
inline platform::RectTransform* MakeRect(platform::Component* parent, const std::string& name,
                                         platform::Vector2 center, platform::Vector2 size) {
    platform::GameObject* go = platform::Scenes::Active().CreateObject(name);
    // Parented first, with false to keep the local values, so that the position set below counts
    // from the parent.
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<platform::RectTransform>();
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(center);
    return rt;
}

// Any component can be the parent, so the returned image can hold further elements. Later siblings
// lie on top, which makes the order of calls matter.
inline platform::Image* MakeImage(platform::Component* parent, const std::string& name,
                                  platform::Vector2 center, platform::Vector2 size) {
    return MakeRect(parent, name, center, size)->gameObject()->AddComponent<platform::Image>();
}

// A portrait screen with an event system; elements are built in code here, as the scene files
// would build them.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen() below relies on this size: its centre (360, 640) is half of 720 × 1280, so the
        // two must change together.
        platform::Screen::SetResolution(720, 1280, false);
        platform::EventSystem::Install();
        platform::Scenes::Active()
            .CreateObject("EventSystem")
            ->AddComponent<platform::EventSystem>();
    }
    void TearDown() override {
        platform::Screen::SetSafeInsets(0, 0, 0, 0);
        platform::Scenes::ResetAll();
        // A finger left down by one test would otherwise carry over into the next.
        platform::Input::Reset();
        platform::Engine::Reset();
    }

    static void Frame() { platform::Engine::Frame(1.0f / 60.0f); }

    // Screen point of a position relative to the screen's centre.
    static platform::Vector2 Screen(platform::Vector2 fromCenter) {
        // Positive y is up: {0, 300} becomes (360, 940), above the centre.
        return platform::Vector2(360, 640) + fromCenter;
    }

    // One finger, a frame per step.
    static void Press(platform::Vector2 p, int finger = 0) {
        // The frame that follows makes the down take effect before the next step. To put several
        // fingers into one frame, inject through Input directly and call Frame once.
        platform::Input::InjectPointerDown(finger, p);
        Frame();
    }
    static void MoveTo(platform::Vector2 p, int finger = 0) {
        platform::Input::InjectPointerMove(finger, p);
        Frame();
    }
    static void Release(platform::Vector2 p, int finger = 0) {
        platform::Input::InjectPointerUp(finger, p);
        Frame();
    }
    static void Tap(platform::Vector2 p) {
        // Down and up fall in two separate frames at the same point, with no move between them
        // that could start a drag.
        Press(p);
        Release(p);
    }
};

// Writes down every pointer event it gets, with the positions of the data.
class EventLog : public platform::Behaviour,
                 public platform::IPointerDownHandler,
                 public platform::IPointerUpHandler,
                 public platform::IPointerClickHandler {
public:
    std::vector<std::string> events;
    std::vector<std::string> pressedOn;  // what each press landed on, as its handler saw it
    void OnPointerDown(platform::PointerEventData& d) override {
        events.push_back("down");
        // The object hit may be a child of the one that owns this log. Its name is copied during
        // the press, and an empty string stands for no object, so there is one entry per down.
        pressedOn.push_back(d.rawPointerPress ? d.rawPointerPress->name : "");
    }
    void OnPointerUp(platform::PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(platform::PointerEventData&) override { events.push_back("click"); }
};

// Adds the drag events to the same list as the presses, so a test can check their order against
// each other. Only the drag events are also kept as steps with their positions.
class DragLog : public EventLog,
                public platform::IBeginDragHandler,
                public platform::IDragHandler,
                public platform::IEndDragHandler {
public:
    struct Step {
        std::string event;
        platform::Vector2 position, pressPosition, delta;
    };
    std::vector<Step> steps;
    void OnBeginDrag(platform::PointerEventData& d) override { Note("begin", d); }
    void OnDrag(platform::PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(platform::PointerEventData& d) override { Note("end", d); }

private:
    void Note(const std::string& e, const platform::PointerEventData& d) {
        events.push_back(e);
        // The values are copied here, so later changes to the event data do not alter steps
        // already noted.
        steps.push_back({e, d.position, d.pressPosition, d.delta});
    }
};
