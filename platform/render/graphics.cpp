#include "platform/render/graphics.h"

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/builtin_shaders.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/display.h"
#include "platform/render/frustum.h"
#include "platform/render/gl.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer_visibility.h"
#include "platform/render/screen.h"
#include "platform/render/shader_program.h"
#include "platform/render/trail_renderer.h"

namespace platform {

namespace {
// Overlays sit in State's list in ascending order, which AddOverlay keeps up and DrawFrame relies
// on.
struct Overlay {
    std::string name;
    int order;
    std::function<void(int, int)> draw;
};

// What RenderShadowMap hands to the lighting setup. It starts as "no shadows", and on and soft are
// set only after the casters have been drawn, so an early return leaves a usable value.
struct Shadow {
    bool on = false;
    bool soft = false;
    Matrix4x4 viewProj{1.0f};
};

// One built-in program in its forms: plain or skinned, sampling its material's texture or not.
struct Programs {
    // The depth programs fill only the untextured column; the other two stay unbuilt, so code that
    // walks all four must check valid() there.
    ShaderProgram forms[2][2];  // [skinned][textured]
    ShaderProgram& For(const DrawItem& item, bool textured = false) {
        return forms[item.joints ? 1 : 0][textured ? 1 : 0];
    }
    ShaderProgram& plain() { return forms[0][0]; }
    template <class F>
    void Each(F f) {
        for (auto& skin : forms)
            for (ShaderProgram& p : skin) f(p);
    }
};

// The shared white texture counts as no texture, so such a material takes the untextured form.
// BuildPrograms, SetMaterial and DrawPass must agree on this choice, or a form would run without
// its texture being bound.
bool Textured(const Material& m) {
    const Texture2D* tex = m.mainTexture();
    return tex && tex != Texture2D::whiteTexture();
}

struct State {
    Programs lit, litSoft, unlit, depth;
    uint32_t builtFor = 0;
    bool programsOk = false;
    bool softBuilt = false, softOk = false;  // for the current context
    RenderTarget frame, shadowMap;
    // This frame is drawn straight into the window rather than into `frame`.
    bool intoWindow = false;
    // The camera's items and their world boxes, kept between frames to reuse the storage.
    std::vector<DrawItem> items;
    std::vector<Bounds> itemBounds;
    std::vector<const DrawItem*> opaque, blended;
    std::vector<Overlay> overlays;
    int drawCalls = 0;
    double renderSeconds = 0;  // drawing and presenting, in the last frame
    bool drawEveryFrame = true;
    struct Capture {
        std::string path;
        double at = 0;
        std::function<void(bool)> done;
    };
    // Holds a value only while a capture is waiting.
    std::optional<Capture> capture;
};

// Built on first use, so it does not depend on the initialisation order of other globals.
State& S() {
    static State s;
    return s;
}

bool BuildPrograms(Programs& programs, BuiltinProgram kind, const std::string& label) {
    // Depth writes no colour, so its one form serves textured materials too.
    bool withTexture = kind != BuiltinProgram::Depth;
    for (bool skinned : {false, true})
        for (bool textured : {false, true}) {
            if (textured && !withTexture) continue;
            ShaderProgram& p = programs.forms[skinned][textured];
            std::string name = label + (skinned ? " skinned" : "") + (textured ? " textured" : "");
            // Stops at the first form that fails; the caller then treats the whole set as
            // unusable.
            if (!p.Build(name, BuiltinVertexSource(kind, skinned),
                         BuiltinFragmentSource(kind, textured)))
                return false;
            if (!withTexture) continue;
            // A sampler keeps its texture unit for the life of the program, so this is set once.
            // Unit 0 must match the Bind in SetMaterial and unit 1 the shadow map binding in
            // SetLighting.
            p.Use();
            p.Set("uMainTex", 0);
            p.Set("uShadowMap", 1);
        }
    return true;
}

// Builds the basic programs once per context generation and remembers the outcome. A failed build
// is therefore not retried each frame, only when the context changes.
bool EnsurePrograms() {
    State& s = S();
    if (s.builtFor == Display::contextGeneration()) return s.programsOk;
    s.builtFor = Display::contextGeneration();
    // Soft programs from the previous context are stale too; clearing this makes LitPrograms build
    // them again when needed.
    s.softBuilt = false;
    s.programsOk = BuildPrograms(s.lit, BuiltinProgram::Lit, "Lit") &&
                   BuildPrograms(s.unlit, BuiltinProgram::Unlit, "Unlit") &&
                   BuildPrograms(s.depth, BuiltinProgram::Depth, "Depth");
    return s.programsOk;
}

// The lit programs for this frame's shadows. The soft ones are built when a soft light first
// shows up, so that the first frame of a hard-lit game compiles two programs fewer.
Programs& LitPrograms(const Shadow& shadow) {
    State& s = S();
    if (!shadow.soft) return s.lit;
    // A failure is remembered as well, and soft shadows then fall back to the hard-shadow
    // programs. Callers get the same set for the same shadow, so the uniforms set up in
    // RenderCamera are the ones DrawPass uses.
    if (!s.softBuilt) s.softOk = BuildPrograms(s.litSoft, BuiltinProgram::LitSoft, "Lit soft");
    s.softBuilt = true;
    return s.softOk ? s.litSoft : s.lit;
}

// The program must already be in use, and must be the form that matches Textured(m).
void SetMaterial(ShaderProgram& p, const Material& m) {
    p.Set("uColor", m.color());
    if (!Textured(m)) return;  // drawn by an untextured form
    Vector2 sc = m.mainTextureScale(), of = m.mainTextureOffset();
    p.Set("uMainTexST", sc.x, sc.y, of.x, of.y);
    m.mainTexture()->Bind(0, m.mainTextureMipmaps());
}

// The joints of a skinned item; the model matrix of any other.
void SetPlacement(ShaderProgram& p, const DrawItem& item) {
    if (item.joints)
        p.SetMat3x4Array("uJoints", item.joints, item.jointCount);
    else
        p.Set("uModel", item.model);
}

// The material, placement and program must be set before this. It counts shadow casters and
// overlay meshes as well as the camera passes.
void Draw(const DrawItem& item) {
    const GpuMesh& gpu = item.mesh->gpu();
    auto [first, count] = item.mesh->subMeshRange(item.subMesh);
    gpu.Draw(first, count);
    ++S().drawCalls;
}

// Whether a caster's shadow may fall where the camera looks: its box swept along the light
// down to the lowest receiver, widened by the compare filter's reach, against the camera's
// frustum. A caster that fails this changes no pixel on screen, so its depth is not drawn.
bool ShadowMayShow(const Bounds& caster, const Vector3& lightDir, float lowestZ, float margin,
                   const Frustum& view) {
    // A light skimming the ground throws shadows far: then every caster is drawn.
    if (lightDir.z < 0.05f) return true;
    Bounds swept = caster;
    float run = (lowestZ - caster.min().z) / lightDir.z;  // height grows toward -Z
    if (run > 0) {
        swept.Encapsulate(caster.min() + lightDir * run);
        swept.Encapsulate(caster.max() + lightDir * run);
    }
    swept.extents += Vector3::one() * margin;
    return view.Sees(swept);
}

// Fits the light's view around what casts or receives shadows and draws the depth of the
// casters whose shadow may show under the camera's view-projection.
Shadow RenderShadowMap(const std::vector<DrawItem>& items, const std::vector<Bounds>& bounds,
                       const Camera& cam, const Matrix4x4& cameraViewProj) {
    Shadow sh;
    Light* light = Light::main();
    if (!light || light->shadows == LightShadows::None || light->shadowStrength <= 0) return sh;
    bool any = false;
    Bounds area;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (it.material->transparent()) continue;
        // Only where shadows fall or come from: a wide unlit backdrop would spread the texels.
        if (!it.castShadows && !(it.material->lit() && it.receiveShadows)) continue;
        const Bounds& b = bounds[i];
        if (!any)
            area = b;
        else
            area.Encapsulate(b);
        any |= it.castShadows;
    }
    if (!any) return sh;
    // Keep the map's texels useful on big scenes: only the part near the camera's focus.
    float reach = RenderSettings::shadowDistance;
    Vector3 focus = cam.transform()->position() + cam.transform()->forward() * reach * 0.5f;
    Vector3 lo = Vector3::Max(area.min(), focus - Vector3::one() * reach);
    Vector3 hi = Vector3::Min(area.max(), focus + Vector3::one() * reach);
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) {
        lo = area.min();
        hi = area.max();
    }
    Vector3 center = (lo + hi) * 0.5f, dir = light->transform()->forward();
    float radius = std::max(0.5f, Vector3::Distance(lo, hi) * 0.5f);
    Vector3 up = std::abs(dir.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Vector3 eye = center - dir * (radius * 2);
    Matrix4x4 view =
        glm::lookAt(glm::vec3(eye.x, eye.y, eye.z), glm::vec3(center.x, center.y, center.z),
                    glm::vec3(up.x, up.y, up.z));
    Matrix4x4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    sh.viewProj = proj * view;

    State& s = S();
    int size = std::clamp(RenderSettings::shadowMapSize, 64, 4096);
    if (!s.shadowMap.Ensure(size, size, false, true)) return sh;
    s.shadowMap.Bind();
    // Depth writes on before the clear: a clear under a closed depth mask keeps last frame's.
    RenderState{BlendMode::Opaque, CullMode::Off, true, true}.Apply();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    s.depth.Each([&](ShaderProgram& p) {
        if (!p.valid()) return;
        p.Use();
        p.Set("uViewProj", sh.viewProj);
        p.Set("uMainTexST", 1.0f, 1.0f, 0.0f, 0.0f);
    });
    const Frustum seen(cameraViewProj);
    const float margin = 4 * radius / static_cast<float>(size);  // two texels
    const ShaderProgram* current = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (!it.castShadows || it.material->transparent()) continue;
        if (!ShadowMayShow(bounds[i], dir, area.max().z, margin, seen)) continue;
        ShaderProgram& p = s.depth.For(it);
        if (&p != current) p.Use();
        current = &p;
        SetPlacement(p, it);
        Draw(it);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    sh.on = true;
    sh.soft = light->shadows == LightShadows::Soft;
    return sh;
}

// Sets what is the same for all items of one camera. Uniform values stay with a program, so
// DrawPass can switch between forms without repeating them. With no main light the light colour is
// black and the shadow strength zero, leaving the ambient colour.
void SetLighting(ShaderProgram& p, const Shadow& sh, const Matrix4x4& viewProj) {
    p.Use();
    p.Set("uViewProj", viewProj);
    Light* light = Light::main();
    Color lc = light ? light->color * light->intensity : Color::black();
    p.Set("uLightColor", Vector3(lc.r, lc.g, lc.b));
    p.Set("uLightDir", light ? light->transform()->forward().normalized() : Vector3(0, 0, 1));
    Color a = RenderSettings::ambientLight;
    p.Set("uAmbient", Vector3(a.r, a.g, a.b));
    p.Set("uLightViewProj", sh.viewProj);
    p.Set("uShadowStrength", light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    p.Set("uShadowBias", light ? light->shadowBias : 0.0f);
    // The size of one shadow texel in texture coordinates: a map 768 wide gives 1/768, about
    // 0.0013. The lower bound avoids dividing by zero when no map has been created yet.
    float texel = 1.0f / static_cast<float>(std::max(1, S().shadowMap.width()));
    p.Set("uShadowTexel", Vector2(texel, texel));
    glActiveTexture(GL_TEXTURE1);
    // Binding 0 when shadows are off keeps an earlier map from staying attached.
    glBindTexture(GL_TEXTURE_2D, sh.on ? S().shadowMap.depthTextureId() : 0);
}

// Draws the list exactly in the order given, so the caller's sort decides both blending and how
// often the program changes.
void DrawPass(const std::vector<const DrawItem*>& list, const Shadow& shadow) {
    State& s = S();
    ShaderProgram* current = nullptr;
    for (const DrawItem* it : list) {
        const Material& m = *it->material;
        ShaderProgram* p = &(m.lit() ? LitPrograms(shadow) : s.unlit).For(*it, Textured(m));
        if (p != current) {
            p->Use();
            current = p;
        }
        RenderState rs = m.renderState();
        if (it->doubleSided) rs.cull = CullMode::Off;
        rs.Apply();
        SetMaterial(*p, m);
        SetPlacement(*p, *it);
        if (m.lit()) {
            // The inverse transpose keeps normals perpendicular under uneven scale: stretching x
            // by 2 turns the normal (1, 1, 0) into (0.5, 1, 0) before normalising. Skinned items
            // have no single model matrix, so they skip it.
            if (!it->joints)
                p->SetMat3("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(it->model))));
            // Set per item, because receiving shadows differs between items that share a program.
            p->Set("uShadowOn", shadow.on && it->receiveShadows ? 1.0f : 0.0f);
        }
        Draw(*it);
    }
}

// Where the frame is drawn: the window itself when its drawable is the surface's size (the
// present then copies nothing), else the frame target, which is blitted letterboxed into the
// window or read back by captures and tests.
void BindFrame() {
    State& s = S();
    if (s.intoWindow)
        RenderTarget::BindDefault(Screen::width(), Screen::height());
    else
        s.frame.Bind();
}

bool WindowFitsSurface() {
    return !Display::offscreen() && Display::windowWidth() == Screen::width() &&
           Display::windowHeight() == Screen::height();
}

void RenderCamera(const Camera& cam, bool first, bool withDebugLines) {
    State& s = S();
    DrawContext ctx;
    ctx.camera = &cam;
    ctx.cameraPosition = cam.transform()->position();
    ctx.cameraForward = cam.transform()->forward();
    ctx.orthographic = cam.orthographic;
    s.items.clear();
    for (Renderer* r : Renderer::all())
        if (cam.SeesLayer(r->gameObject()->layer)) r->CollectDrawItems(ctx, s.items);
    s.itemBounds.clear();
    for (const DrawItem& it : s.items)
        s.itemBounds.push_back(it.worldBounds ? *it.worldBounds
                                              : TransformBounds(it.model, it.mesh->bounds()));

    Matrix4x4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Shadow shadow = RenderShadowMap(s.items, s.itemBounds, cam, viewProj);

    BindFrame();
    RenderState::Invalidate();
    RenderState{}.Apply();  // depth writes on, so the clear reaches the depth buffer
    if (first) {
        Color bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    Programs& lit = LitPrograms(shadow);
    lit.Each([&](ShaderProgram& p) { SetLighting(p, shadow, viewProj); });
    s.unlit.Each([&](ShaderProgram& p) {
        p.Use();
        p.Set("uViewProj", viewProj);
    });

    // What the camera cannot see is left out; it may still have cast its shadow above.
    Frustum frustum(viewProj);
    auto& opaque = s.opaque;
    auto& blended = s.blended;
    opaque.clear();
    blended.clear();
    for (size_t i = 0; i < s.items.size(); ++i)
        if (frustum.Sees(s.itemBounds[i]))
            (s.items[i].material->transparent() ? blended : opaque).push_back(&s.items[i]);
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->material->shader != b->material->shader)
            return a->material->shader < b->material->shader;
        return a->material < b->material;
    });
    auto depthOf = [&](const DrawItem* it) {
        return Vector3::Dot(it->center - ctx.cameraPosition, ctx.cameraForward);
    };
    std::stable_sort(blended.begin(), blended.end(), [&](const DrawItem* a, const DrawItem* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return depthOf(a) > depthOf(b);
    });
    DrawPass(opaque, shadow);
    DrawPass(blended, shadow);
    if (withDebugLines) DebugDraw::Flush(s.unlit.plain(), viewProj);
}

void PresentToWindow() {
    State& s = S();
    if (Display::offscreen()) return;
    if (s.intoWindow) {
        Display::Present();
        return;
    }
    int ww = Display::windowWidth(), wh = Display::windowHeight();
    int fw = s.frame.width(), fh = s.frame.height();
    if (ww <= 0 || wh <= 0 || fw <= 0 || fh <= 0) return;
    Display::Letterbox b = Display::Fit(ww, wh, fw, fh);
    RenderTarget::BindDefault(ww, wh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.framebuffer());
    glBlitFramebuffer(0, 0, fw, fh, b.x, b.y, b.x + b.w, b.y + b.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    Display::Present();
}

// Draws the frame; `readBack` keeps it in the frame target, whose pixels can be read.
bool DrawFrame(bool readBack) {
    State& s = S();
    s.drawCalls = 0;
    if (!Display::hasContext() || !EnsurePrograms()) {
        DebugDraw::Clear();
        return false;
    }
    s.intoWindow = !readBack && WindowFitsSurface();
    if (!s.intoWindow && !s.frame.Ensure(Screen::width(), Screen::height())) return false;
    RenderState::Invalidate();
    const auto& cameras = Camera::allCameras();
    if (cameras.empty()) {
        BindFrame();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DebugDraw::Clear();
    }
    // Debug lines belong to the stage, so they go with the main camera (else the first).
    const Camera* lineCamera =
        Camera::main() ? Camera::main() : (cameras.empty() ? nullptr : cameras[0]);
    bool first = true;
    for (const Camera* cam : cameras) {
        RenderCamera(*cam, first, cam == lineCamera);
        first = false;
    }
    DebugDraw::Clear();
    for (size_t i = 0; i < s.overlays.size(); ++i) {
        BindFrame();
        RenderState::Invalidate();
        s.overlays[i].draw(Screen::width(), Screen::height());
    }
    RenderState::Invalidate();
    return true;
}
}  // namespace

void Graphics::Install(bool drawEveryFrame) {
    S().drawEveryFrame = drawEveryFrame;
    Engine::AddSystem(Phase::Render, "render", [](float dt) {
        Simulate(dt);
        State& s = S();
        auto start = std::chrono::steady_clock::now();
        if (s.capture && Time::unscaledTimeAsDouble() >= s.capture->at - 1e-9) {
            State::Capture c = std::move(*s.capture);
            s.capture.reset();
            bool ok = CaptureFrame(c.path);
            if (!Display::offscreen()) PresentToWindow();
            if (c.done) c.done(ok);
        } else if (s.drawEveryFrame) {
            Render();
        } else {
            DebugDraw::Clear();  // lines are per frame, drawn or not
        }
        s.renderSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Drawn or not, the cameras a frame would draw decide: drawing never changes the game.
        RendererVisibility::Update(Camera::allCameras());
    });
}

void Graphics::CaptureAt(std::string path, double seconds, std::function<void(bool)> done) {
    S().capture = State::Capture{std::move(path), seconds, std::move(done)};
}

// A capture still waiting is dropped without its callback being called.
void Graphics::Uninstall() {
    Engine::RemoveSystem("render");
    S().capture.reset();
}

void Graphics::Simulate(float dt) {
    // Indexes and reads the size again on each step, so no iterator is held across the call.
    for (size_t i = 0; i < ParticleSystem::all().size(); ++i)
        ParticleSystem::all()[i]->Simulate(dt);
    float now = Time::time();
    for (size_t i = 0; i < TrailRenderer::all().size(); ++i) TrailRenderer::all()[i]->Advance(now);
}

void Graphics::Render() {
    if (DrawFrame(false)) PresentToWindow();
}

bool Graphics::CaptureFrame(const std::string& path) {
    if (!DrawFrame(true)) {
        Debug::LogError("Screenshot " + path + ": no display to draw with");
        return false;
    }
    return WritePng(path, S().frame.width(), S().frame.height(), S().frame.ReadPixels());
}

std::vector<uint8_t> Graphics::ReadFrame() {
    return S().frame.ReadPixels();
}

Color Graphics::ReadPixel(int x, int y) {
    const RenderTarget& f = S().frame;
    // Outside the frame, or before one exists, the answer is the clear colour and GL is not
    // touched.
    if (!f.valid() || x < 0 || y < 0 || x >= f.width() || y >= f.height()) return Color::clear();
    uint8_t p[4] = {0, 0, 0, 0};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.framebuffer());
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Bytes map to the range 0 to 1, so 255 gives 1 and 51 gives 0.2.
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Graphics::AddOverlay(std::string name, int order, std::function<void(int, int)> draw) {
    // Names are unique: adding one again replaces the old overlay. This has to come before name is
    // moved from below.
    RemoveOverlay(name);
    auto& list = S().overlays;
    // Finds the place after overlays of equal order, so ties draw in the order they were added.
    // With orders 0, 5 and 9, a new 5 goes in just before the 9.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Overlay& x) { return o < x.order; });
    list.insert(at, Overlay{std::move(name), order, std::move(draw)});
}

void Graphics::RemoveOverlay(const std::string& name) {
    std::erase_if(S().overlays, [&](const Overlay& o) { return o.name == name; });
}

// Draws into whatever target is bound, always with the unskinned unlit program, even if the
// material is lit.
void Graphics::DrawMesh(const Mesh& mesh, int subMesh, const Material& material,
                        const Matrix4x4& model, const Matrix4x4& viewProjection) {
    if (!Display::hasContext() || !EnsurePrograms()) return;
    ShaderProgram& p = S().unlit.forms[0][Textured(material)];
    p.Use();
    p.Set("uViewProj", viewProjection);
    material.renderState().Apply();
    SetMaterial(p, material);
    p.Set("uModel", model);
    DrawItem item;
    item.mesh = &mesh;
    item.subMesh = subMesh;
    Draw(item);
}

int Graphics::drawCalls() {
    return S().drawCalls;
}

double Graphics::lastRenderSeconds() {
    return S().renderSeconds;
}

}  // namespace platform
