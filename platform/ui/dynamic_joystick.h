#pragma once
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/object.h"
#include "platform/math/vector2.h"
#include "platform/ui/pointer_handlers.h"

namespace platform {

class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };

template <>
struct EnumNames<AxisOptions> {
    static constexpr EnumEntry items[] = {{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}};
};

// An on-screen stick that appears where the finger lands: the background jumps to the press
// and shows, the handle follows the finger within the background's radius (times
// handleRange), and the background is dragged along once the finger pulls further than
// moveThreshold radii. Vectors use screen axes, X right and Y up.
class DynamicJoystick : public Behaviour,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1;
    float deadZone = 0;  // fraction of the radius that reads as centred
    AxisOptions axisOptions = AxisOptions::Both;
    float moveThreshold = 1;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("background", background);
        v("handle", handle);
        v("handleRange", handleRange);
        v("deadZone", deadZone);
        v("axisOptions", axisOptions);
        v("moveThreshold", moveThreshold);
    }

    // Unit length, or zero when centred, inside the dead zone or released.
    Vector2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    // The handle's offset in radii (at most 1), before normalising.
    Vector2 input() const { return input_; }

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    void Release();
    void Centre();
    Vector2 input_;
};

}  // namespace platform
