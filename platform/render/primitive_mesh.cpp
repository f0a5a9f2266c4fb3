/*
 * Builds the built-in shapes in code and wraps them in Mesh objects. Shape code adds vertices to a
 * Builder, joins them by index and calls Finish, which moves the arrays into a new Mesh and so
 * ends that Builder's use. Round shapes are stacked rings joined by strips, flat ones quads or a
 * grid. CreatePrimitiveMesh gives the caller a mesh of its own, while SharedPrimitiveMesh builds
 * one per type on first request and CreatePrimitive hangs that one on a new scene object.
 */
#include "platform/render/primitive_mesh.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

namespace {
// v, n and uv run in parallel: entry i of each belongs to vertex i, and tris holds three such
// indices per triangle.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Winds the triangle so that its front faces `outward`.
    void Triangle(int a, int b, int c, Vector3 outward) {
        auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b), uc = static_cast<size_t>(c);
        // The cross product points to the side the triangle faces; swapping two corners reverses
        // it. A zero-area triangle gives 0 and keeps its order.
        Vector3 face = Vector3::Cross(v[ub] - v[ua], v[uc] - v[ua]);
        if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // A quad of half-size (right, up) around centre, facing `normal`.
    void Face(Vector3 center, Vector3 normal, Vector3 up, float halfW, float halfH) {
        // normal and up must be perpendicular unit vectors. For (0, 0, -1) and (0, 1, 0) right is
        // (1, 0, 0), and a, b, c already face along normal, so no winding check is needed.
        Vector3 right = Vector3::Cross(normal, up);
        int a = Add(center - right * halfW - up * halfH, normal, {0, 0});
        int b = Add(center - right * halfW + up * halfH, normal, {0, 1});
        int c = Add(center + right * halfW + up * halfH, normal, {1, 1});
        int d = Add(center + right * halfW - up * halfH, normal, {1, 0});
        tris.insert(tris.end(), {a, b, c, a, c, d});
    }
    // Joins ring k (first index `a`) to the next ring (first index `b`), `count + 1` vertices each.
    void Strip(int a, int b, int count, Vector3 center) {
        for (int i = 0; i < count; ++i) {
            // The midpoint lies on the diagonal both triangles share, so one outward direction
            // serves the pair.
            Vector3 mid =
                (v[static_cast<size_t>(a + i)] + v[static_cast<size_t>(b + i + 1)]) * 0.5f;
            Triangle(a + i, b + i, b + i + 1, mid - center);
            Triangle(a + i, b + i + 1, a + i + 1, mid - center);
        }
    }
    std::unique_ptr<Mesh> Finish(const std::string& meshName) {
        auto m = std::make_unique<Mesh>(meshName);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(tris));
        return m;
    }
};

// A sphere of radius r whose upper half is raised and lower half lowered by `stretch`
// (a capsule when stretch > 0). Rings run from the bottom pole to the top one.
std::unique_ptr<Mesh> RoundMesh(const std::string& meshName, float r, float stretch) {
    constexpr int slices = 24, halfRings = 8;
    Builder b;
    std::vector<int> ringStart;
    for (int ring = 0; ring <= halfRings * 2; ++ring) {
        // The equator ring is doubled so each half keeps its own offset.
        for (int copy = 0; copy < (ring == halfRings && stretch > 0 ? 2 : 1); ++copy) {
            float lat =
                (static_cast<float>(ring) / (halfRings * 2) - 0.5f) * std::numbers::pi_v<float>;
            // For r = 0.5 and stretch = 0.5 the poles land at y = -1 and 1 and the two equator
            // rings at -0.5 and 0.5; the strip between those is the straight wall.
            float lift =
                (ring > halfRings || (ring == halfRings && copy == 1)) ? stretch : -stretch;
            ringStart.push_back(static_cast<int>(b.v.size()));
            // s = 0 and s = 24 share a position but not a U coordinate (0 and 1), so the texture
            // closes at the seam without running backwards.
            for (int s = 0; s <= slices; ++s) {
                float lon = static_cast<float>(s) / slices * 2 * std::numbers::pi_v<float>;
                Vector3 dir{std::cos(lat) * std::sin(lon), std::sin(lat),
                            std::cos(lat) * std::cos(lon)};
                b.Add(dir * r + Vector3(0, lift, 0), dir,
                      {static_cast<float>(s) / slices, static_cast<float>(ring) / (halfRings * 2)});
            }
        }
    }
    for (size_t k = 0; k + 1 < ringStart.size(); ++k) {
        // Outward is judged from the axis point at the strip's height.
        Vector3 a = b.v[static_cast<size_t>(ringStart[k])],
                c = b.v[static_cast<size_t>(ringStart[k + 1])];
        b.Strip(ringStart[k], ringStart[k + 1], slices, {0, (a.y + c.y) * 0.5f, 0});
    }
    return b.Finish(meshName);
}

std::unique_ptr<Mesh> CylinderMesh() {
    constexpr int slices = 24;
    Builder b;
    int bottom = static_cast<int>(b.v.size());
    for (int ring = 0; ring < 2; ++ring) {
        for (int s = 0; s <= slices; ++s) {
            float lon = static_cast<float>(s) / slices * 2 * std::numbers::pi_v<float>;
            Vector3 dir{std::sin(lon), 0, std::cos(lon)};
            b.Add(dir * 0.5f + Vector3(0, ring ? 1.0f : -1.0f, 0), dir,
                  {static_cast<float>(s) / slices, static_cast<float>(ring)});
        }
    }
    b.Strip(bottom, bottom + slices + 1, slices, Vector3::zero());
    // The caps get rim vertices of their own, because the wall's carry sideways normals and the
    // caps need vertical ones. The same fan order would face one cap inward, so Triangle settles
    // the winding.
    for (float y : {-1.0f, 1.0f}) {
        Vector3 normal{0, y, 0};
        int center = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
        int first = static_cast<int>(b.v.size());
        for (int s = 0; s <= slices; ++s) {
            float lon = static_cast<float>(s) / slices * 2 * std::numbers::pi_v<float>;
            b.Add({std::sin(lon) * 0.5f, y, std::cos(lon) * 0.5f}, normal,
                  {0.5f + std::sin(lon) * 0.5f, 0.5f + std::cos(lon) * 0.5f});
        }
        for (int s = 0; s < slices; ++s) b.Triangle(center, first + s, first + s + 1, normal);
    }
    return b.Finish("Cylinder");
}
}  // namespace

std::unique_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Sphere:
            return RoundMesh("Sphere", 0.5f, 0);
        case PrimitiveType::Capsule:
            return RoundMesh("Capsule", 0.5f, 0.5f);
        case PrimitiveType::Cylinder:
            return CylinderMesh();
        case PrimitiveType::Cube:
            // Each face has its own four vertices, 24 in all, so edges stay hard under lighting.
            for (Vector3 n :
                 {Vector3::right(), Vector3::left(), Vector3::forward(), Vector3::back()})
                b.Face(n * 0.5f, n, Vector3::up(), 0.5f, 0.5f);
            // Up is parallel to these normals and would make right zero, so another axis serves as
            // up.
            b.Face(Vector3::up() * 0.5f, Vector3::up(), Vector3::forward(), 0.5f, 0.5f);
            b.Face(Vector3::down() * 0.5f, Vector3::down(), Vector3::back(), 0.5f, 0.5f);
            return b.Finish("Cube");
        case PrimitiveType::Plane: {
            // 10 × 10 cells, so per-vertex lighting and shadows have vertices to work with.
            constexpr int cells = 10;
            for (int z = 0; z <= cells; ++z)
                for (int x = 0; x <= cells; ++x)
                    b.Add({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f},
                          Vector3::up(),
                          {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
            for (int z = 0; z < cells; ++z)
                for (int x = 0; x < cells; ++x) {
                    // Rows hold 11 vertices: cell x = 3, z = 2 has i = 25, with 36 one row further
                    // in z, 37 diagonal and 26 beside it.
                    int i = z * (cells + 1) + x;
                    b.Triangle(i, i + cells + 1, i + cells + 2, Vector3::up());
                    b.Triangle(i, i + cells + 2, i + 1, Vector3::up());
                }
            return b.Finish("Plane");
        }
        case PrimitiveType::Quad:
            b.Face(Vector3::zero(), Vector3::back(), Vector3::up(), 0.5f, 0.5f);
            return b.Finish("Quad");
    }
    // Reached only by a value outside the enumerators; the result is a mesh with no vertices, not
    // null.
    return b.Finish("Empty");
}

Mesh* SharedPrimitiveMesh(PrimitiveType type) {
    // Kept for the whole run: they outlive every renderer and the GL context.
    static Mesh* meshes[EnumCount<PrimitiveType>()] = {};
    Mesh*& m = meshes[static_cast<int>(type)];
    if (!m) m = CreatePrimitiveMesh(type).release();
    return m;
}

GameObject* CreatePrimitive(PrimitiveType type, Material* material) {
    GameObject* go = Scenes::Active().CreateObject(std::string(EnumToString(type)));
    go->AddComponent<MeshFilter>()->set_sharedMesh(SharedPrimitiveMesh(type));
    auto* r = go->AddComponent<MeshRenderer>();
    // Without a material the slots stay as they are; Renderer::DrawMaterial puts a default in
    // place of an empty one.
    if (material) r->set_sharedMaterial(material);
    return go;
}

}  // namespace platform
