#include "platform/ui/ui_renderer.h"

#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <span>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/gl.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_walk.h"
#include "platform/ui/vertex_helper.h"

namespace platform {

namespace {

constexpr const char* kOverlayName = "ui";
constexpr int kOverlayOrder = 100;  // over debug overlays of lower order

struct Clip {
    bool on = false;
    Rect rect;
};

struct DrawState {
    std::vector<UiCanvasMesh> meshes;
    std::vector<std::unique_ptr<Mesh>> gpuMeshes;
    std::vector<std::unique_ptr<Material>> materials;
    VertexHelper scratch;
    int drawCalls = 0;
};

DrawState& S() {
    static DrawState s;
    return s;
}

// Adds one graphic's mesh; false when it drew nothing (empty, or outside its clip).
bool Append(UiCanvasMesh& out, Graphic& g, float alpha, const Clip& clip, VertexHelper& vh) {
    g.PopulateMesh(vh);
    if (vh.currentVertCount() == 0 || vh.currentIndexCount() == 0) return false;
    // A graphic faded to nothing still covers its pixels in a software renderer: leave it out.
    if (std::none_of(vh.vertices().begin(), vh.vertices().end(),
                     [alpha](const UIVertex& v) { return v.color.a * alpha > 0; }))
        return false;
    size_t base = out.positions.size();
    const Matrix4x4& m = g.transform()->localToWorldMatrix();
    for (const UIVertex& v : vh.vertices()) out.positions.push_back(MultiplyPoint(m, v.position));
    if (clip.on &&
        !ScreenBox(std::span(out.positions).subspan(base), out.camera).Overlaps(clip.rect)) {
        out.positions.resize(base);
        return false;
    }
    for (const UIVertex& v : vh.vertices()) {
        out.colors.push_back(v.color.WithAlpha(v.color.a * alpha));
        out.uvs.push_back(v.uv0);
    }
    Texture2D* texture = g.mainTexture();
    bool sameBatch = !out.batches.empty() && out.batches.back().texture == texture &&
                     out.batches.back().clipped == clip.on &&
                     (!clip.on || out.batches.back().clip == clip.rect);
    if (!sameBatch)
        out.batches.push_back(
            {texture, clip.on, clip.rect, static_cast<int>(out.indices.size()), 0});
    for (int i : vh.indices()) out.indices.push_back(static_cast<int>(base) + i);
    out.batches.back().indexCount += vh.currentIndexCount();
    ++out.graphics;
    return true;
}

// Whether an overlay batch shows every texel over at least a pixel: then its texture's
// full-size level is the level mipmapping would pick, and sampling that level alone spares a
// software renderer the per-pixel pick (the same pixels, at a fraction of the cost). On an
// overlay, positions are pixels and texture coordinates change linearly across a triangle.
bool Magnified(const UiCanvasMesh& cm, const UiBatch& batch) {
    if (cm.camera || !batch.texture) return false;
    auto w = static_cast<float>(batch.texture->width());
    auto h = static_cast<float>(batch.texture->height());
    for (int i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
        auto at = [&](int k) {
            return static_cast<size_t>(cm.indices[static_cast<size_t>(i + k)]);
        };
        Vector3 p0 = cm.positions[at(0)], p1 = cm.positions[at(1)], p2 = cm.positions[at(2)];
        Vector2 e1{p1.x - p0.x, p1.y - p0.y}, e2{p2.x - p0.x, p2.y - p0.y};
        float det = e1.x * e2.y - e2.x * e1.y;
        if (std::abs(det) < 1e-6f) continue;  // covers no pixel
        Vector2 u0 = cm.uvs[at(0)], u1 = cm.uvs[at(1)], u2 = cm.uvs[at(2)];
        Vector2 t1{(u1.x - u0.x) * w, (u1.y - u0.y) * h}, t2{(u2.x - u0.x) * w, (u2.y - u0.y) * h};
        // Texels moved per pixel along x and along y.
        Vector2 dx{(t1.x * e2.y - t2.x * e1.y) / det, (t1.y * e2.y - t2.y * e1.y) / det};
        Vector2 dy{(t2.x * e1.x - t1.x * e2.x) / det, (t2.y * e1.x - t1.y * e2.x) / det};
        constexpr float kOneTexel = 1.001f;  // a sprite at its own size, give or take rounding
        if (dx.magnitude() > kOneTexel || dy.magnitude() > kOneTexel) return false;
    }
    return true;
}

Material* BatchMaterial(size_t i) {
    auto& pool = S().materials;
    while (pool.size() <= i) {
        auto m = std::make_unique<Material>(ShaderKind::Sprite);
        m->cull = CullMode::Off;
        m->name = "UI";
        pool.push_back(std::move(m));
    }
    return pool[i].get();
}

}  // namespace

void UiRenderer::Build(Canvas& canvas, UiCanvasMesh& out) {
    out = UiCanvasMesh{};
    out.canvas = &canvas;
    out.camera = canvas.eventCamera();
    if (canvas.renderMode == RenderMode::WorldSpace && !out.camera) return;
    VertexHelper& vh = S().scratch;
    WalkUi(canvas.transform(), Clip{}, [&](const UiNode& n, Clip& clip) {
        if (n.groups.alpha <= 0) return false;  // a faded-out group hides everything below
        if (n.mask && n.mask->enabled()) {
            Rect r = n.rect->GetScreenRect();
            clip.rect = clip.on ? Rect::Intersect(clip.rect, r) : r;
            clip.on = true;
            if (clip.rect.width <= 0 || clip.rect.height <= 0) return false;
        }
        if (n.graphic && n.graphic->enabled()) Append(out, *n.graphic, n.groups.alpha, clip, vh);
        return true;
    });
}

void UiRenderer::Build(std::vector<UiCanvasMesh>& out) {
    Canvas::ForceUpdateCanvases();
    std::vector<Canvas*> roots = Canvas::SortedRootCanvases();
    // A glyph atlas that grows while the frame is built leaves the text built before it
    // pointing at the smaller atlas: build once more (the glyphs are all in it by then).
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t atlasChanges = Font::atlasChangesOfAnyFont();
        out.resize(roots.size());
        size_t used = 0;
        for (Canvas* c : roots) {
            if (!c->gameObject()->activeInHierarchy()) continue;
            Build(*c, out[used]);
            if (!out[used].batches.empty()) ++used;
        }
        out.resize(used);
        if (Font::atlasChangesOfAnyFont() == atlasChanges) break;
    }
}

void UiRenderer::Draw(int width, int height) {
    DrawState& s = S();
    s.drawCalls = 0;
    Build(s.meshes);
    if (!Display::hasContext()) return;
    const auto& cameras = Camera::allCameras();
    const Camera* lastDrawn = cameras.empty() ? nullptr : cameras.back();
    Matrix4x4 overlay = glm::ortho(0.0f, static_cast<float>(width), 0.0f,
                                   static_cast<float>(height), -100000.0f, 100000.0f);
    size_t materialIndex = 0;
    bool depthCleared = false;
    for (size_t i = 0; i < s.meshes.size(); ++i) {
        UiCanvasMesh& cm = s.meshes[i];
        // The depth buffer belongs to the last camera drawn: a canvas seen through another
        // camera, and every overlay, draws over the scene instead.
        if (cm.camera != lastDrawn && !depthCleared) {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            depthCleared = true;
        }
        while (s.gpuMeshes.size() <= i) s.gpuMeshes.push_back(std::make_unique<Mesh>("UI"));
        Mesh& mesh = *s.gpuMeshes[i];
        mesh.Clear();
        mesh.SetVertices(cm.positions);
        mesh.SetColors(cm.colors);
        mesh.SetUVs(cm.uvs);
        mesh.set_subMeshCount(static_cast<int>(cm.batches.size()));
        for (size_t b = 0; b < cm.batches.size(); ++b) {
            const UiBatch& batch = cm.batches[b];
            auto first = cm.indices.begin() + batch.firstIndex;
            mesh.SetTriangles(std::vector<int>(first, first + batch.indexCount),
                              static_cast<int>(b));
        }
        Matrix4x4 viewProj =
            cm.camera ? cm.camera->projectionMatrix() * cm.camera->worldToCameraMatrix() : overlay;
        for (size_t b = 0; b < cm.batches.size(); ++b) {
            const UiBatch& batch = cm.batches[b];
            if (batch.clipped) {
                glEnable(GL_SCISSOR_TEST);
                // Screen pixels, held to a range whose differences an int still holds.
                auto pixel = [](float v) { return ClampFinite(v, -1e9f, 1e9f); };
                int x0 = Mathf::FloorToInt(pixel(batch.clip.xMin()));
                int y0 = Mathf::FloorToInt(pixel(batch.clip.yMin()));
                int x1 = Mathf::CeilToInt(pixel(batch.clip.xMax()));
                int y1 = Mathf::CeilToInt(pixel(batch.clip.yMax()));
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            Material* m = BatchMaterial(materialIndex++);
            m->set_mainTexture(batch.texture);
            m->set_mainTextureMipmaps(!Magnified(cm, batch));
            Graphics::DrawMesh(mesh, static_cast<int>(b), *m, Matrix4x4(1.0f), viewProj);
            ++s.drawCalls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

void UiRenderer::Install() {
    Graphics::AddOverlay(kOverlayName, kOverlayOrder, [](int w, int h) { Draw(w, h); });
}

void UiRenderer::Uninstall() {
    Graphics::RemoveOverlay(kOverlayName);
}

int UiRenderer::drawCalls() {
    return S().drawCalls;
}

}  // namespace platform
