/*
 * Draws a sprite as one quad that is rebuilt only when its corners, texture coordinates, flips or
 * colour change. The quad stays in local space and the object's matrix places it, so moving the
 * object does not rebuild it.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

Bounds SpriteRenderer::bounds() const {
    const Sprite* s = sprite_.get();
    if (!s) return Renderer::bounds();
    return TransformBounds(transform()->localToWorldMatrix(), s->bounds());
}

void SpriteRenderer::CollectDrawItems(const DrawContext&, std::vector<DrawItem>& out) {
    const Sprite* s = sprite_.get();
    if (!s || color.a <= 0) return;
    Bounds b = s->bounds();
    QuadInputs in{b.min(), b.max(), s->uvRect(), flipX, flipY, color};
    if (built_ != in) {
        Vector3 lo = in.lo, hi = in.hi;
        float u0 = in.uv.xMin(), u1 = in.uv.xMax(), v0 = in.uv.yMin(), v1 = in.uv.yMax();
        // A flip swaps texture coordinates and leaves the corners alone, so the bounds and the
        // triangle winding stay the same.
        if (flipX) std::swap(u0, u1);
        if (flipY) std::swap(v0, v1);
        quad_.SetVertices({{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}});
        quad_.SetUVs({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
        quad_.SetColors(std::vector<Color>(4, color));
        quad_.SetNormals(std::vector<Vector3>(4, Vector3::back()));
        // The indices are the same for every sprite, so they are set once.
        if (quad_.GetTriangles(0).empty()) quad_.SetTriangles({0, 1, 2, 0, 2, 3});
        built_ = in;
    }
    const Material* m = DrawMaterial(0);
    // The sprite brings its own texture unless the material sets one.
    if (!m->mainTexture() && s->texture()) {
        // The shared material is left untouched: the sprite's texture goes into a private clone,
        // made anew when the source material changes.
        if (!textured_ || texturedFrom_ != m) textured_ = m->Clone();
        texturedFrom_ = m;
        // Copied on every collection, so a new colour on the source material shows without another
        // clone.
        textured_->set_color(m->color());
        textured_->set_mainTexture(s->texture());
        m = textured_.get();
    }
    const Matrix4x4& model = transform()->localToWorldMatrix();
    out.push_back(MakeItem(&quad_, 0, m, model, MultiplyPoint(model, b.center)));
}

}  // namespace platform
