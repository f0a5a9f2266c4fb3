/*
 * Runs one frame of pointer input: canvases are laid out, each touch is raycast, and its top hit
 * drives press, then enter and exit, then drag for that finger. Each finger's state is created on
 * first use and kept under its id, so click counts carry over between presses. Lifting,
 * cancelling, a vanished finger and disabling the system all end a press through the same release
 * step. Enabled systems share one list, and the last entry is the one that runs.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_walk.h"

namespace platform {

namespace {

// Presses on one object closer together than this count up clickCount.
constexpr float kMultiClickSeconds = 0.3f;

// Built on first use, so it exists for the first system enabled whatever the order of static
// initialisation.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// A Behaviour must be enabled as well as active; other components have only their object's active
// state to go by.
bool Receives(const Component* c) {
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

template <class H>
bool HasHandler(const GameObject* go) {
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && Receives(c.get())) return true;
    return false;
}

// The object itself or its nearest ancestor with a live handler of H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls every live handler of H on the object. Handlers may add or remove components, so the
// list is taken first and each entry checked before its call.
template <class H, class F>
bool Execute(GameObject* go, F call) {
    if (!go) return false;
    std::vector<std::pair<H*, Ref<Component>>> handlers;
    for (const auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && Receives(c.get()))
            handlers.emplace_back(h, c.get());
    for (auto& [h, alive] : handlers)
        if (alive && Receives(alive.get())) call(*h);
    // True when a live handler was found at the start, even if an earlier call disabled it before
    // its turn.
    return !handlers.empty();
}

// The event stops at the nearest object that handles it and does not climb further. That object is
// returned, so a press can remember who took it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F call) {
    GameObject* target = HandlerObject<H>(go);
    Execute<H>(target, call);
    return target;
}

bool Above(const RaycastResult& a, const RaycastResult& b) {
    if (a.worldSpace != b.worldSpace) return !a.worldSpace;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Distances within 0.001 count as equal, so elements lying in one plane fall through to their
    // walk order, where the later one is on top.
    if (a.worldSpace && std::abs(a.distance - b.distance) > 1e-3f) return a.distance < b.distance;
    return a.depth > b.depth;
}

}  // namespace

// What one finger keeps between frames. lastPress outlives the release, which clears
// data.pointerPress, because the next press is compared with it to count clicks. Each entry is
// allocated on its own, so a reference to it stays valid when the list of pointers grows.
struct EventSystem::Pointer {
    PointerEventData data;
    Ref<GameObject> lastPress;
    bool down = false;
};

// Defined here, where Pointer is complete: destroying the unique_ptrs in pointers_ needs its full
// type.
EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

void EventSystem::OnEnable() {
    Enabled().push_back(this);
}

// Held fingers let go first, while this system is still listed, so pressed objects get their up
// and exit but no click.
void EventSystem::OnDisable() {
    for (auto& p : pointers_)
        if (p->down) CancelPointer(*p);
    std::erase(Enabled(), this);
}

// Null once the finger is lifted, although its entry stays in the list for the next press.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    for (const auto& p : pointers_)
        if (p->down && p->data.pointerId == pointerId) return &p->data;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = GetPointer(pointerId);
    return d && d->pointerEnter;
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    results.clear();
    for (Canvas* canvas : Canvas::SortedRootCanvases()) {
        Ray ray;
        if (!canvas->gameObject()->activeInHierarchy() ||
            !canvas->ScreenPointToRay(pointer.position, ray))
            continue;
        bool worldSpace = canvas->renderMode == RenderMode::WorldSpace;
        int depth = 0;
        WalkUi(canvas->transform(), 0, [&](const UiNode& n, int&) {
            Vector2 local;
            float distance = 0;
            bool inside =
                n.rect && n.rect->RaycastLocal(ray, local, distance) && n.localRect.Contains(local);
            // Returning false skips the children too. A masked node without a rectangle is never
            // inside, so it is clipped as well.
            if (n.mask && n.mask->enabled() && !inside) return false;  // clipped with its subtree
            // Counts every visited node that is not clipped, targets or not, so depth follows the
            // walk order within one canvas and starts again at 0 for the next.
            int order = depth++;
            const Graphic* g = n.graphic;
            if (inside && g && g->enabled() && g->raycastTarget && n.groups.blocksRaycasts) {
                RaycastResult r;
                r.gameObject = n.object;
                // Overlay hits report 0; the real distance still goes into worldPosition below.
                r.distance = worldSpace ? distance : 0;
                r.sortingOrder = canvas->sortingOrder;
                r.depth = order;
                r.worldSpace = worldSpace;
                r.screenPosition = pointer.position;
                r.worldPosition = ray.GetPoint(distance);
                results.push_back(r);
            }
            return true;
        });
    }
    std::stable_sort(results.begin(), results.end(), Above);
}

RaycastResult EventSystem::RaycastTopmost(Vector2 screenPosition) {
    PointerEventData pointer;
    pointer.position = screenPosition;
    std::vector<RaycastResult> results;
    RaycastAll(pointer, results);
    return results.empty() ? RaycastResult{} : results.front();
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (auto& p : pointers_)
        if (p->data.pointerId == id) return *p;
    pointers_.push_back(std::make_unique<Pointer>());
    pointers_.back()->data.pointerId = id;
    return *pointers_.back();
}

namespace {

// Sends exit to what the pointer leaves and enter to what it reaches, below their common
// ancestor.
void SetPointerEnter(PointerEventData& d, GameObject* target) {
    GameObject* old = d.pointerEnter.get();
    if (old == target) return;
    Transform* common = nullptr;
    // Moving from child B to child C of A finds A as the common ancestor, so B gets exit, C gets
    // enter and A hears nothing. Without a target nothing is common, and the whole old chain gets
    // exit.
    for (Transform* t = old ? old->transform() : nullptr; t && target; t = t->parent())
        if (target->transform() == t || target->transform()->IsChildOf(t)) {
            common = t;
            break;
        }
    for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerExitHandler>(t->gameObject(), [&](auto& h) { h.OnPointerExit(d); });
    // Switched between the two loops: exit handlers still see the old object in pointerEnter,
    // enter handlers the new one.
    d.pointerEnter = target;
    for (Transform* t = target ? target->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerEnterHandler>(t->gameObject(), [&](auto& h) { h.OnPointerEnter(d); });
}

}  // namespace

void EventSystem::ProcessPress(Pointer& p, bool pressed, bool released) {
    PointerEventData& d = p.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        p.down = true;
        d.eligibleForClick = true;
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        SetPointerEnter(d, over);
        d.rawPointerPress = over;  // before the handlers: they ask what the press landed on
        GameObject* press =
            ExecuteHierarchy<IPointerDownHandler>(over, [&](auto& h) { h.OnPointerDown(d); });
        // An object that only handles clicks still becomes the press target, or its click could
        // not be matched on release.
        if (!press) press = HandlerObject<IPointerClickHandler>(over);
        float now = Time::unscaledTime();
        // Measured from press to press. Presses on one object at 1.0 s and 1.2 s count 1 and 2;
        // another at 1.6 s starts again at 1, being 0.4 s later.
        bool again = press && press == p.lastPress.get() && now - d.clickTime < kMultiClickSeconds;
        d.clickCount = again ? d.clickCount + 1 : 1;
        d.clickTime = now;
        p.lastPress = press;
        d.pointerPress = press;
        // Looked up separately from the press, so the drag may belong to a different object, such
        // as an ancestor of the pressed one.
        d.pointerDrag = HandlerObject<IDragHandler>(over);
        // A handler may clear useDragThreshold here, and the drag then begins with the first
        // movement.
        Execute<IInitializePotentialDragHandler>(d.pointerDrag.get(),
                                                 [&](auto& h) { h.OnInitializePotentialDrag(d); });
    }
    if (!released) return;
    GameObject* press = d.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
    // The click needs the handler under the finger to be the pressed object, so releasing over a
    // label inside the same button still counts, while sliding off the button does not.
    if (press && d.eligibleForClick && press == HandlerObject<IPointerClickHandler>(over))
        Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    p.down = false;
    // A lifted finger is over nothing, so every object still entered gets its exit.
    SetPointerEnter(d, nullptr);
}

void EventSystem::ProcessMove(Pointer& p) {
    SetPointerEnter(p.data, p.data.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compared squared, which avoids a root: with a threshold of 10, a move of (6, 8) gives
        // 100 and starts the drag.
        bool far = (d.pressPosition - d.position).sqrMagnitude() >= threshold * threshold;
        if (d.useDragThreshold && !far) return;
        Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // A drag taken over by another object (a scroll view behind a button) ends the press.
    if (GameObject* press = d.pointerPress.get(); press && press != drag) {
        // Clearing pointerPress keeps the release from sending a second up. When one object is
        // both pressed and dragged this is skipped, and a click can still follow the drag.
        Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(d); });
}

// Withdrawing the click first makes the release send up, end drag and exit only.
void EventSystem::CancelPointer(Pointer& p) {
    p.data.eligibleForClick = false;
    ProcessPress(p, false, true);
}

void EventSystem::Process() {
    // Must come before the raycasts, which test the rectangles this sets.
    Canvas::ForceUpdateCanvases();
    std::vector<RaycastResult> hits;
    for (const Touch& touch : Input::touches()) {
        Pointer& p = PointerFor(touch.fingerId);
        PointerEventData& d = p.data;
        bool pressed = touch.phase == TouchPhase::Began;
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (!pressed && !p.down) continue;  // went down before this system was listening
        d.Reset();
        d.position = touch.position;
        d.delta = pressed ? Vector2::zero() : touch.deltaPosition;
        RaycastAll(d, hits);
        d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        if (touch.phase == TouchPhase::Canceled) {
            CancelPointer(p);
            continue;
        }
        ProcessPress(p, pressed, released);
        // The release has already sent the exits; moving on would enter the object under the
        // finger again.
        if (released) continue;
        ProcessMove(p);
        ProcessDrag(p);
    }
    // Fingers that vanished without a release (input reset) let go as well.
    for (auto& p : pointers_)
        if (p->down && !Input::FindTouch(p->data.pointerId)) CancelPointer(*p);
}

void EventSystem::Install() {
    Input::Install();
    Engine::AddSystem(Phase::Input, "EventSystem", [](float) {
        // Looked up every frame, so the active system can change without installing again. With
        // none enabled the canvases are still sized and laid out.
        if (EventSystem* es = current())
            es->Process();
        else
            Canvas::ForceUpdateCanvases();
    });
}

}  // namespace platform
