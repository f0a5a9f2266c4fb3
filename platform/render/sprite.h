#pragma once
#include <memory>

#include "platform/core/object.h"
#include "platform/math/geometry.h"
#include "platform/math/rect.h"
#include "platform/render/texture2d.h"

namespace platform {

// A rectangle of a texture with a pivot and a size in world units.
class Sprite : public Object {
public:
    // rect in texture pixels; pivot as a fraction of the rect ((0.5, 0.5) is its centre).
    static std::unique_ptr<Sprite> Create(Texture2D* texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // The whole texture, centred.
    static std::unique_ptr<Sprite> Create(Texture2D* texture);

    Texture2D* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }  // fraction of the rect
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rect in texture coordinates (0..1).
    Rect uvRect() const;
    // Local bounds of the drawn quad in world units, around the pivot.
    Bounds bounds() const;

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
};

}  // namespace platform
