/*
 * Keeps the list of enabled canvases and answers where they sit, how they are ordered and how a
 * screen point meets them. Enabling a canvas registers it and fits it to the screen;
 * ForceUpdateCanvases repeats the fitting for all registered ones before the grids are laid out.
 * Only overlay canvases at the root are fitted, and their world units match screen units, which
 * the overlay ray relies on.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Overlay rays start this far in front of the elements and look along +Z, as the game camera
// looks at the ground.
constexpr float kOverlayRayStart = -10000.0f;

// The pointers own nothing; OnDisable has to remove a canvas before it goes away. The local static
// is created on first use, so start-up order does not matter.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

uint64_t nextEnableOrder = 1;

}  // namespace

float Canvas::scaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent so that this canvas does not find itself.
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Climbs to the very top instead of stopping at the first match, so the outermost canvas wins;
    // without one above, the result is this canvas.
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

// Null is the normal answer for an overlay. In the other modes it means that no camera was found,
// and ScreenPointToRay then fails without touching the ray.
Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return worldCamera ? worldCamera.get() : Camera::main();
}

bool Canvas::ScreenPointToRay(Vector2 screenPoint, Ray& ray) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        ray = Ray({screenPoint.x, screenPoint.y, kOverlayRayStart}, {0, 0, 1});
        return true;
    }
    Camera* cam = eventCamera();
    if (!cam) return false;
    ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    return true;
}

std::vector<Canvas*> Canvas::SortedRootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Enabled())
        if (c->isRootCanvas()) roots.push_back(c);
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        // Overlays go last whatever their sorting order: a camera canvas at 50 still comes before
        // an overlay at 0.
        if (aOverlay != bOverlay) return bOverlay;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Each enabling gets its own number, so ties are settled the same way each time although
        // std::sort is not stable.
        return a->enableOrder_ < b->enableOrder_;
    });
    return roots;
}

void Canvas::UpdateOverlayRect() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float scale = scaleFactor();
    // The scale is a divisor below, so zero or less falls back to 1.
    if (scale <= 0) scale = 1;
    auto* scaler = GetComponent<CanvasScaler>();
    Rect area = scaler && scaler->enabled() ? scaler->area() : Screen::area();
    // Set only what changed: every set dirties the whole tree below.
    Transform* t = transform();
    if (!(t->rotation() == Quaternion::identity())) t->set_rotation(Quaternion::identity());
    Vector3 scale3(scale, scale, scale);
    if (!(t->localScale() == scale3)) t->set_localScale(scale3);
    rt->set_anchorMin({});
    rt->set_anchorMax({});
    rt->set_pivot({0.5f, 0.5f});
    // The local scale multiplies the size back up: an area 1920 wide at scale 2 gets a width of
    // 960 and still covers 1920.
    rt->set_sizeDelta(area.size() / scale);
    Vector3 centre(area.center().x, area.center().y, 0);
    if (!(t->position() == centre)) t->set_position(centre);
}

void Canvas::ForceUpdateCanvases() {
    // Canvases come first so that the grids update once the canvas sizes are current.
    for (Canvas* c : Enabled()) c->UpdateOverlayRect();
    GridLayoutGroup::UpdateAll();
}

void Canvas::OnEnable() {
    // A fresh number on each enabling moves a re-enabled canvas behind others with the same
    // sorting order.
    enableOrder_ = nextEnableOrder++;
    Enabled().push_back(this);
    UpdateOverlayRect();
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

}  // namespace platform
