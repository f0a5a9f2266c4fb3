#pragma once
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/ribbon.h"

namespace platform {

// Base of the line and trail renderers: a camera-facing strip whose width and colour run
// linearly from the start values to the end values. The material's "_MainTex" scale and
// offset apply to its uvs.
class StripRenderer : public Renderer {
public:
    // Flat strips on the floor would only darken it.
    StripRenderer() { castShadows = false; }
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::white(), endColor = Color::white();
    LineTextureMode textureMode = LineTextureMode::Stretch;

    float widthMultiplier() const { return startWidth; }
    void set_widthMultiplier(float w) { startWidth = endWidth = w; }
    // Tints both ends.
    Color GetColor() const override { return startColor; }
    void SetColor(const Color& c) override { startColor = endColor = c; }

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
        v("textureMode", textureMode);
    }

protected:
    const Material* DefaultMaterial() const override { return DefaultSpriteMaterial(); }
    // The point at fraction t from the start.
    RibbonPoint PointAt(Vector3 position, float t) const;
    // Builds the strip through `strip` and adds it to the camera's list.
    void EmitStrip(const std::vector<RibbonPoint>& strip, const DrawContext& ctx,
                   std::vector<DrawItem>& out);

private:
    Mesh mesh_{"Strip"};
};

}  // namespace platform
