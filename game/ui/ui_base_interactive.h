#pragma once
#include <functional>

#include "game/ui/ui_event.h"
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/scroll_rect.h"

namespace game {

// Turns pointer events into finger down, finger up and press, and tells a press from a drag by
// distance, so that a control inside a scrolling list still lets the list scroll.
class UIBaseInteractive : public platform::Behaviour,
                          public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler,
                          public platform::IDragHandler,
                          public platform::IBeginDragHandler,
                          public platform::IEndDragHandler,
                          public platform::IPointerClickHandler {
public:
    platform::Ref<platform::ScrollRect> draggableRoot;
    std::function<void(platform::PointerEventData&)> rootOnBeginDrag;
    std::function<void(platform::PointerEventData&)> rootOnEndDrag;
    bool IsOneTimeInteractable = false;
    UIVoidEvent onPress;
    UIVoidEvent onFingerDown;
    UIVoidEvent onFingerUp;
    float maxPressThresholdX = 100;
    float maxPressThresholdY = 100;
    float maxDragThresholdX = 400;
    float maxDragThresholdY = 400;
    // Seconds after the control appears (its object becomes active) before a press counts: a
    // thumb still busy on the stage when a screen comes up does not press its buttons.
    float pressableAfter = 0;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("draggableRoot", draggableRoot);
        v("IsOneTimeInteractable", IsOneTimeInteractable);
        v("onPress", onPress);
        v("onFingerDown", onFingerDown);
        v("onFingerUp", onFingerUp);
        v("maxPressThresholdX", maxPressThresholdX);
        v("maxPressThresholdY", maxPressThresholdY);
        v("maxDragThresholdX", maxDragThresholdX);
        v("maxDragThresholdY", maxDragThresholdY);
        v("pressableAfter", pressableAfter);
    }

    void OnEnable() override;

    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;
    void OnPointerClick(platform::PointerEventData& eventData) override;

protected:
    // The press look of a picture: what its tweens were doing is finished at once, then it
    // moves over 0.1 s of unscaled time to this colour, local height and scale.
    static void CompletePictureTweens(platform::Image* picture);
    static void TweenPicture(platform::Image* picture, platform::Color color, float localY,
                             platform::Vector3 scale);

    bool isDragged = false;
    bool currentDragFinished = false;  // finger-up already sent for this touch
    float dragX = 0;
    float dragY = 0;
    bool isTapped = false;
    float shownAt = 0;       // unscaled time
    bool pressTaken = true;  // the current press started once the control could take it
};

}  // namespace game
