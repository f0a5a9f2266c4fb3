#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer_event_data.h"

namespace platform {

// Turns the frame's touches into pointer events on the topmost UI element under each finger:
// down and up on the pressed object, click when released over it, enter and exit, and the drag
// events once the finger has moved pixelDragThreshold pixels. Handlers are looked up on the hit
// object and then its parents. When a drag starts on another object than the one pressed, the
// pressed one gets its up at once and no click: a button inside a scroll view lets it scroll.
class EventSystem : public Behaviour {
public:
    int pixelDragThreshold = 10;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("pixelDragThreshold", pixelDragThreshold);
    }

    // The last enabled event system; null when none is.
    static EventSystem* current();

    // Whether the finger (the mouse is finger 0) is over a UI element this frame.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    const PointerEventData* GetPointer(int pointerId) const;

    // Every raycast target under the point, topmost first.
    static void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results);
    static RaycastResult RaycastTopmost(Vector2 screenPosition);

    // Sizes canvases, lays out, then delivers this frame's pointer events.
    void Process();
    // Adds the frame system that runs input and then the current event system.
    static void Install();

    EventSystem();
    ~EventSystem() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer;
    void ProcessPress(Pointer& p, bool pressed, bool released);
    void ProcessMove(Pointer& p);
    void ProcessDrag(Pointer& p);
    void CancelPointer(Pointer& p);
    Pointer& PointerFor(int id);

    std::vector<std::unique_ptr<Pointer>> pointers_;
};

}  // namespace platform
