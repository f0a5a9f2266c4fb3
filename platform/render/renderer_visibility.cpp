/*
 * Compares a fresh view test with each renderer's stored visible_ flag, collects the flips, and
 * sends messages only after the walk over all renderers has ended, so a handler never runs during
 * that walk. The working lists are one static set shared by all calls, so a handler must not call
 * Update itself.
 */
#include "platform/render/renderer_visibility.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/renderer.h"

namespace platform {

namespace {

struct Change {
    Ref<Renderer> renderer;
    bool visible;
};

// Kept between frames to reuse their storage.
struct Lists {
    std::vector<std::pair<Frustum, const Camera*>> views;
    std::vector<Change> changes;
    std::vector<Ref<Behaviour>> receivers;
};

Lists& L() {
    static Lists lists;
    return lists;
}

// The bounds are fetched once, at the first camera that sees the layer, then reused; a renderer on
// a layer no camera sees never computes them.
bool SeenByAny(const Renderer& r, const std::vector<std::pair<Frustum, const Camera*>>& views) {
    int layer = r.gameObject()->layer;
    bool bounded = false;
    Bounds box;
    for (const auto& [frustum, camera] : views) {
        if (!camera->SeesLayer(layer)) continue;
        if (!bounded) box = r.bounds();
        bounded = true;
        if (frustum.Sees(box)) return true;
    }
    return false;
}

}  // namespace

void RendererVisibility::Update(const std::vector<Camera*>& cameras) {
    Lists& l = L();
    l.views.clear();
    for (const Camera* c : cameras)
        l.views.emplace_back(Frustum(c->projectionMatrix() * c->worldToCameraMatrix()), c);
    l.changes.clear();
    for (Renderer* r : Renderer::all()) {
        bool seen = SeenByAny(*r, l.views);
        if (seen == r->visible_) continue;
        r->visible_ = seen;
        l.changes.push_back({r, seen});
    }
    // Handlers may disable or destroy renderers: each message checks its renderer first.
    for (const Change& c : l.changes) {
        Renderer* r = c.renderer.get();
        // If one handler disables a renderer whose change to visible is still waiting, its flag is
        // false again and the waiting message is dropped.
        if (!r || r->visible_ != c.visible) continue;
        l.receivers.clear();
        // Receivers are gathered as Refs first, since a handler may add or remove components on
        // this object.
        for (auto& component : r->gameObject()->components())
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) l.receivers.emplace_back(b);
        for (const Ref<Behaviour>& receiver : l.receivers) {
            Behaviour* b = receiver.get();
            if (!b) continue;
            if (c.visible)
                b->OnBecameVisible();
            else
                b->OnBecameInvisible();
        }
    }
}

}  // namespace platform
