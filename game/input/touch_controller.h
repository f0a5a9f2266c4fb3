#pragma once
#include "game/flow/singleton.h"
#include "platform/render/camera.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/pointer_handlers.h"

namespace game {

// The one receiver of the touch surface's pointer events, and the only way a finger reaches
// the stage: a tap (not a drag) on the home screen starts the level; a press in game hides the
// tutorial hand and is the pen's press or the imposter's tap (a walk or a chase, a manhole in
// joystick mode); in joystick mode the drags drive the on-screen joystick and, through it, the
// imposter. It sits on the touch surface or above it; events that began on other controls are
// not its to handle, and neither are those of a finger that pressed a route's pen: on a stage
// drawn by finger the drawing owns that finger.
class TouchController : public Singleton<TouchController>,
                        public platform::IPointerDownHandler,
                        public platform::IPointerUpHandler,
                        public platform::IPointerClickHandler,
                        public platform::IBeginDragHandler,
                        public platform::IDragHandler,
                        public platform::IEndDragHandler {
public:
    platform::Ref<platform::Camera> touchCamera;  // nothing reads it
    platform::Ref<platform::DynamicJoystick> joystick;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("touchCamera", touchCamera);
        v("joystick", joystick);
    }

    void Start() override;
    void SetJoystickActive(bool isActive);

    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData&) override {}
    void OnPointerClick(platform::PointerEventData& eventData) override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;

private:
    bool JoystickInPlay() const;
    // A drag for the joystick: in play, from the touch surface, and not the pen's finger.
    bool JoystickDrag(const platform::PointerEventData& e) const;
    int penPointer = kNoPointer;  // the finger that pressed a pen, until it presses again
    static constexpr int kNoPointer = -1000;
    static constexpr int kPrimaryPointer = 0;  // the mouse, or the first finger down
};

}  // namespace game
