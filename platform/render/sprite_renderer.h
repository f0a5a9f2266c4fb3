#pragma once
#include <optional>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace platform {

// Draws a sprite as a quad in its object's X–Y plane, tinted by `color`.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() { castShadows = false; }  // markers and icons, not solids
    Sprite* sprite() const { return sprite_.get(); }
    void set_sprite(Sprite* s) { sprite_ = s; }
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    Bounds bounds() const override;
    void CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) override;

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("sprite", sprite_);
        v("color", color);
        v("flipX", flipX);
        v("flipY", flipY);
    }

protected:
    const Material* DefaultMaterial() const override { return DefaultSpriteMaterial(); }

private:
    Ref<Sprite> sprite_;
    Mesh quad_{"Sprite Quad"};
    // What the quad was last built from: an unchanged sprite uploads nothing.
    struct QuadInputs {
        Vector3 lo, hi;
        Rect uv;
        bool flipX, flipY;
        Color color;
        bool operator==(const QuadInputs&) const = default;
    };
    std::optional<QuadInputs> built_;
    // Material whose texture is the sprite's when the shared one has none.
    std::unique_ptr<Material> textured_;
    const Material* texturedFrom_ = nullptr;
};

}  // namespace platform
