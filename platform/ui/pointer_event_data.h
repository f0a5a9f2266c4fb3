#pragma once
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

// What a pointer ray met: the graphic's object and where it stands in the drawing order.
struct RaycastResult {
    Ref<GameObject> gameObject;
    float distance = 0;       // along the camera ray (0 on overlay canvases)
    int sortingOrder = 0;     // of the canvas
    int depth = 0;            // drawing order inside the canvas; higher is on top
    bool worldSpace = false;  // on a world-space canvas
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class InputButton { Left, Right, Middle };

// One pointer (a finger; the mouse is finger 0) as the event system hands it to handlers.
class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    InputButton button = InputButton::Left;
    float clickTime = 0;  // unscaled time of the last click
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;     // the object under the pointer
    Ref<GameObject> pointerPress;     // got pointer down; gets pointer up and click
    Ref<GameObject> rawPointerPress;  // the object hit at press, handler or not
    Ref<GameObject> pointerDrag;      // gets the drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }

private:
    bool used_ = false;
};

}  // namespace platform
