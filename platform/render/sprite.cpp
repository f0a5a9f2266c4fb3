/*
 * Describes a piece of a texture and converts its pixel rectangle into texture coordinates and
 * into a size in world units.
 */
#include "platform/render/sprite.h"

#include <algorithm>

namespace platform {

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_unique<Sprite>();
    s->texture_ = texture;
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Zero, negative and NaN values become 100, so bounds never divides by them.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture) {
    Rect r = texture ? Rect(0, 0, static_cast<float>(texture->width()),
                            static_cast<float>(texture->height()))
                     : Rect(0, 0, 1, 1);
    return Create(texture, r);
}

Rect Sprite::uvRect() const {
    const Texture2D* t = texture_.get();
    float w = t ? static_cast<float>(t->width()) : 1.0f;
    float h = t ? static_cast<float>(t->height()) : 1.0f;
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

// A rect of 200 x 100 pixels at 100 per unit with pivot (0, 0) gives size (2, 1) and centre (1,
// 0.5).
Bounds Sprite::bounds() const {
    Vector3 size{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0};
    Vector3 center{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0};
    return Bounds(center, size);
}

}  // namespace platform
