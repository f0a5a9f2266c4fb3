#pragma once
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/rect.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// One element of a canvas tree as the hit test and the drawing see it.
struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null on a plain object inside the tree
    Graphic* graphic = nullptr;     // the first one; an element draws one graphic
    RectMask2D* mask = nullptr;     // graphic and mask only on an element with a rect
    Rect localRect;                 // in the element's own space; empty without a RectTransform
    GroupState groups;              // this element's groups over those above it
};

namespace detail {

template <class State, class F>
void WalkUi(Transform* t, GroupState groups, Vector2 parentSize, State state, F& visit) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    UiNode node;
    node.object = go;
    node.rect = go->GetComponent<RectTransform>();
    // Most elements have no group, which the kept answer of GetComponent tells without a scan.
    if (go->GetComponent<CanvasGroup>())
        for (const auto& c : go->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled())
                groups = g->Combine(groups);
    node.groups = groups;
    Vector2 size;
    if (node.rect) {
        node.graphic = go->GetComponent<Graphic>();
        node.mask = go->GetComponent<RectMask2D>();
        node.localRect = node.rect->RectIn(parentSize);
        size = node.localRect.size();
    }
    if (!visit(static_cast<const UiNode&>(node), state)) return;
    for (Transform* child : t->children()) WalkUi(child, groups, size, state, visit);
}

}  // namespace detail

// Visits the active objects of a tree, parents before children and earlier siblings first
// (drawing order), with the groups above the root counted in. visit(const UiNode&, State&)
// returns false to skip the node's subtree; what it leaves in the state is what the node's
// children start from.
template <class State, class F>
void WalkUi(Transform* root, State initial, F&& visit) {
    Transform* parent = root->parent();
    GroupState outer = parent ? CanvasGroup::StateOf(parent->gameObject()) : GroupState{};
    RectTransform* parentRect =
        parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    Vector2 parentSize = parentRect ? parentRect->size() : Vector2::zero();
    detail::WalkUi(root, outer, parentSize, initial, visit);
}

}  // namespace platform
