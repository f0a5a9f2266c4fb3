#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

float Graphic::effectiveAlpha() const {
    return color.a * CanvasGroup::StateOf(gameObject()).alpha;
}

bool Graphic::GetScreenClipRect(Rect& clip) const {
    bool clipped = false;
    for (Transform* t = transform(); t; t = t->parent()) {
        auto* mask = t->gameObject()->GetComponent<RectMask2D>();
        auto* rt = t->gameObject()->GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rt) continue;
        Rect r = rt->GetScreenRect();
        clip = clipped ? Rect::Intersect(clip, r) : r;
        clipped = true;
    }
    return clipped;
}

}  // namespace platform
