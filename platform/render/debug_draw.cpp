/*
 * Gathers debug lines in one process-wide store and draws them in a single batch. The shape
 * methods break their outlines down to Line, the one place that stores vertices and that drops
 * them while the view is off. Once a frame Flush lets the registered sources add their lines,
 * uploads the lot, draws it and empties the vertex list. Lines must therefore be added before the
 * Flush that is to show them.
 */
#include "platform/render/debug_draw.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <numbers>
#include <span>

#include "platform/render/gl.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/render_state.h"
#include "platform/render/shader_program.h"

namespace platform {

namespace {
struct Source {
    std::string name;
    std::function<void()> addLines;
};
// Each consecutive pair of vertices is one line, so the vertex count stays even.
struct Lines {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;  // 0, 1, 2, ...: grown as needed, kept between frames
    std::vector<Source> sources;
    GpuMesh gpu;
};
Lines& L() {
    static Lines l;
    return l;
}
// Lines share the meshes' vertex layout, so normal and uv get fixed fillers; only position and
// colour vary.
GpuVertex Vertex(Vector3 p, Color c) {
    return {{p.x, p.y, p.z}, {0, 0, -1}, {0, 0}, {c.r, c.g, c.b, c.a}};
}
// Draws 24 chords of 15 degrees each. u and v must be perpendicular unit vectors, or the outline
// becomes an ellipse. The modulo makes the last chord end exactly on the first point.
void Circle(Vector3 center, Vector3 u, Vector3 v, float radius, Color color) {
    constexpr int segments = 24;
    auto point = [&](int i) {
        float a = static_cast<float>(i) / segments * 2 * std::numbers::pi_v<float>;
        return center + (u * std::cos(a) + v * std::sin(a)) * radius;
    };
    for (int i = 1; i <= segments; ++i) DebugDraw::Line(point(i - 1), point(i % segments), color);
}
}  // namespace

void DebugDraw::Line(Vector3 a, Vector3 b, Color color) {
    if (!enabled) return;
    L().vertices.push_back(Vertex(a, color));
    L().vertices.push_back(Vertex(b, color));
}

void DebugDraw::Polyline(const std::vector<Vector3>& points, Color color, bool closed) {
    for (size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], color);
    // With two points a closing line would only retrace the first.
    if (closed && points.size() > 2) Line(points.back(), points.front(), color);
}

void DebugDraw::WireBox(Vector3 center, Vector3 size, const Quaternion& rotation, Color color) {
    // Position and turn go into the matrix and the size into bounds around zero, so both overloads
    // share one edge loop.
    WireBox(TRS(center, rotation, Vector3::one()), Bounds(Vector3::zero(), size), color);
}

void DebugDraw::WireBox(const Matrix4x4& m, const Bounds& local, Color color) {
    Vector3 lo = local.min(), hi = local.max();
    // Bits 1, 2 and 4 of i pick the high side in x, y and z: corner 5 is (hi.x, lo.y, hi.z).
    // Drawing an edge only from the corner whose bit is clear gives each one once, 8 * 3 / 2 = 12.
    auto corner = [&](int i) {
        return MultiplyPoint(m, {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    };
    // The twelve edges join corners that differ in one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) Line(corner(i), corner(i | bit), color);
}

void DebugDraw::WireSphere(Vector3 center, float radius, Color color) {
    Circle(center, Vector3::right(), Vector3::up(), radius, color);
    Circle(center, Vector3::right(), Vector3::forward(), radius, color);
    Circle(center, Vector3::up(), Vector3::forward(), radius, color);
}

void DebugDraw::WireCapsule(Vector3 center, Vector3 axis, float radius, float height, Color color) {
    Vector3 a = axis.normalized();
    // An axis without direction falls back to up.
    if (a == Vector3::zero()) a = Vector3::up();
    // The cross product needs a vector not parallel to the axis, so an axis close to z is crossed
    // with right instead of forward.
    Vector3 side = Vector3::Cross(a, std::abs(a.z) < 0.9f ? Vector3::forward() : Vector3::right())
                       .normalized();
    Vector3 other = Vector3::Cross(a, side);
    // Distance from the centre to each end sphere's centre: height 2 and radius 0.5 give 0.5. A
    // height below twice the radius gives 0, and the capsule becomes a sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    for (float s : {-1.0f, 1.0f}) {
        Vector3 c = center + a * (half * s);
        Circle(c, side, other, radius, color);
        Circle(c, side, a, radius, color);
        Circle(c, other, a, radius, color);
    }
    for (Vector3 d : {side, -side, other, -other})
        Line(center - a * half + d * radius, center + a * half + d * radius, color);
}

void DebugDraw::AddSource(std::string name, std::function<void()> addLines) {
    // A name identifies one source, so adding it again replaces the old one and moves it to the
    // end.
    RemoveSource(name);
    L().sources.push_back({std::move(name), std::move(addLines)});
}

void DebugDraw::RemoveSource(const std::string& name) {
    std::erase_if(L().sources, [&](const Source& s) { return s.name == name; });
}

void DebugDraw::HandleEvent(const SDL_Event& e) {
    // Key repeats are ignored, so holding F1 toggles once.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) enabled = !enabled;
}

void DebugDraw::Flush(ShaderProgram& unlit, const Matrix4x4& viewProjection) {
    Lines& l = L();
    if (!enabled) return;
    // Sources run before the emptiness check, as they may supply the frame's only lines.
    for (size_t i = 0; i < l.sources.size(); ++i) l.sources[i].addLines();
    if (l.vertices.empty()) return;
    size_t count = l.vertices.size();
    // Only the missing tail is added: with 10 indices held and 14 vertices, 10 to 13 are appended.
    // A smaller frame uses just the first count of them.
    for (auto i = static_cast<uint32_t>(l.indices.size()); i < count; ++i) l.indices.push_back(i);
    l.gpu.Upload(l.vertices, std::span(l.indices).first(count));
    // Over everything, so colliders inside walls still show.
    RenderState{BlendMode::Alpha, CullMode::Off, false, false}.Apply();
    unlit.Use();
    unlit.Set("uViewProj", viewProjection);
    // Vertices are already in world space, and white leaves their colours as given.
    unlit.Set("uModel", Matrix4x4(1.0f));
    unlit.Set("uColor", Color::white());
    l.gpu.Draw(0, static_cast<uint32_t>(count), Primitive::Lines);
    l.vertices.clear();
}

// Forgets the pending lines without drawing them; the sources stay registered.
void DebugDraw::Clear() {
    L().vertices.clear();
}

size_t DebugDraw::lineCount() {
    return L().vertices.size() / 2;
}

}  // namespace platform
