#include "platform/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/vertex_helper.h"

namespace platform {

namespace {

// The part of `r` (with the matching part of `uv`) that a strip fill keeps.
void CutStrip(Rect& r, Rect& uv, bool vertical, bool fromEnd, float amount) {
    float& pos = vertical ? r.y : r.x;
    float& len = vertical ? r.height : r.width;
    float& uvPos = vertical ? uv.y : uv.x;
    float& uvLen = vertical ? uv.height : uv.width;
    if (fromEnd) {
        pos += len * (1 - amount);
        uvPos += uvLen * (1 - amount);
    }
    len *= amount;
    uvLen *= amount;
}

// A sweep of `amount` turns from the side `origin` names, as a fan from the centre. Angles
// are taken in the unit square the rectangle maps to, so the corners sit at 45° and a
// quarter fill always reaches one corner, whatever the rectangle's shape.
void AddRadial(VertexHelper& vh, const Rect& r, const Rect& uv, const Color& c, float amount,
               int origin, bool clockwise) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[((origin % 4) + 4) % 4];
    float sign = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 360.0f;
    auto vertexAt = [&](Vector2 q) {
        Vector2 f((q.x + 1) * 0.5f, (q.y + 1) * 0.5f);
        vh.AddVert({r.x + f.x * r.width, r.y + f.y * r.height, 0}, c,
                   {uv.x + f.x * uv.width, uv.y + f.y * uv.height});
    };
    auto onSquare = [](float degrees) {
        float a = degrees * Mathf::Deg2Rad;
        Vector2 d(std::cos(a), std::sin(a));
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    int centre = vh.currentVertCount();
    vertexAt({0, 0});
    std::vector<float> steps{0};
    // Corners the sweep passes: the first lies 45° on from any side.
    for (float corner = 45; corner < sweep; corner += 90) steps.push_back(corner);
    steps.push_back(sweep);
    for (float step : steps) vertexAt(onSquare(start + sign * step));
    int rim = static_cast<int>(steps.size());
    for (int i = 1; i < rim; ++i) vh.AddTriangle(centre, centre + i, centre + i + 1);
}

}  // namespace

float Image::fillAmount() const {
    return Mathf::Clamp01(fillAmount_);
}

void Image::set_fillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

Texture2D* Image::mainTexture() const {
    Sprite* s = sprite.get();
    return s && s->texture() ? s->texture() : Graphic::mainTexture();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    Sprite* s = sprite.get();
    Rect uv = s && s->texture() ? s->uvRect() : Rect(0, 0, 1, 1);
    if (preserveAspect && s && s->rect().height > 0 && r.height > 0 && r.width > 0) {
        // Shrink one side to the sprite's shape, keeping the pivot's place.
        float spriteRatio = s->rect().width / s->rect().height;
        Vector2 pivot = rectTransform() ? rectTransform()->pivot() : Vector2(0.5f, 0.5f);
        if (r.width / r.height > spriteRatio) {
            float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pivot.x;
        } else {
            float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * pivot.y;
        }
    }
    if (type == ImageType::Simple || fillAmount() >= 1.0f) {
        vh.AddQuad(r, uv, color);
        return;
    }
    float amount = fillAmount();
    if (amount <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
        case FillMethod::Vertical:
            CutStrip(r, uv, fillMethod == FillMethod::Vertical, fillOrigin == 1, amount);
            vh.AddQuad(r, uv, color);
            return;
        case FillMethod::Radial360:
            AddRadial(vh, r, uv, color, amount, fillOrigin, fillClockwise);
            return;
    }
}

}  // namespace platform
