/*
 * Checks mesh data as numbers, without drawing: built-in shapes, a mesh filled by hand, and meshes
 * read from glTF files. Facing is tested through the cross product of two triangle edges, whose
 * sign must agree with the stored normals. The hand-filled meshes go through vertices first, then
 * triangles, because the indices are checked against the vertices already set. The glTF tests
 * compare the loaded result with expected coordinates, or the error text with the reason for
 * refusal.
 */
#include "platform/render/mesh.h"

#include "platform/render/gltf_mesh.h"
#include "platform/render/primitive_mesh.h"
#include "render_fixture.h"

using namespace platform;

using MeshTest = RenderTest;

// The cross product of edges a→b and a→c points to the side the winding faces. Its dot product
// with the summed corner normals is positive when both point to the same half-space, so smooth
// normals need not match the flat face exactly.
TEST_F(MeshTest, EveryPrimitiveFacesOutwardWithMatchingNormals) {
    for (const EnumEntry& e : EnumNames<PrimitiveType>::items) {
        auto type = static_cast<PrimitiveType>(e.value);
        auto mesh = CreatePrimitiveMesh(type);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        auto tris = mesh->triangles();
        ASSERT_FALSE(tris.empty()) << e.name;
        ASSERT_EQ(n.size(), v.size()) << e.name;
        for (size_t t = 0; t < tris.size(); t += 3) {
            auto a = static_cast<size_t>(tris[t]), b = static_cast<size_t>(tris[t + 1]),
                 c = static_cast<size_t>(tris[t + 2]);
            Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
            // A triangle with almost no area has a cross product that is mostly rounding, so its
            // sign would mean nothing.
            if (face.sqrMagnitude() < 1e-12f) continue;  // pole slivers
            Vector3 avg = n[a] + n[b] + n[c];
            ASSERT_GT(Vector3::Dot(face, avg), 0) << e.name << " triangle " << t / 3;
        }
    }
    // Sizes as the editor's.
    EXPECT_NEAR(CreatePrimitiveMesh(PrimitiveType::Cube)->bounds().size().x, 1, 1e-5f);
    EXPECT_NEAR(CreatePrimitiveMesh(PrimitiveType::Sphere)->bounds().size().y, 1, 1e-5f);
    EXPECT_NEAR(CreatePrimitiveMesh(PrimitiveType::Capsule)->bounds().size().y, 2, 1e-5f);
    EXPECT_NEAR(CreatePrimitiveMesh(PrimitiveType::Cylinder)->bounds().size().y, 2, 1e-5f);
    EXPECT_NEAR(CreatePrimitiveMesh(PrimitiveType::Plane)->bounds().size().z, 10, 1e-5f);
    EXPECT_NEAR(CreatePrimitiveMesh(PrimitiveType::Quad)->normals()[0].z, -1, 1e-5f);
}

TEST_F(MeshTest, FanBuiltEachFrameRecalculatesNormalsAndBounds) {
    Mesh fan("View Mesh");
    for (int frame = 0; frame < 3; ++frame) {
        float r = 1.0f + static_cast<float>(frame);
        // The same mesh is refilled with r = 1, 2, 3, so anything kept from the frame before
        // shows: at r = 2 the width must be 4, not the earlier 2. Bounds are not recalculated by
        // an explicit call here; they have to follow the new data.
        fan.Clear();
        fan.SetVertices({{0, 0, 0}, {-r, r, 0}, {0, r * 1.2f, 0}, {r, r, 0}});
        ASSERT_TRUE(fan.SetTriangles({0, 1, 2, 0, 2, 3}));
        fan.RecalculateNormals();
        EXPECT_NEAR(fan.bounds().size().x, 2 * r, 1e-5f);
        EXPECT_NEAR(fan.bounds().max().y, r * 1.2f, 1e-5f);
        // Clockwise seen from −Z: the fan faces the camera above the ground.
        EXPECT_NEAR(fan.normals()[2].z, -1, 1e-5f);
    }
}

TEST_F(MeshTest, BadTriangleListsAreRefusedAndLeaveTheMeshAsItWas) {
    LogCapture log;
    Mesh m("Probe");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    // Three different faults: index 3 with just three vertices, a count that is not a multiple of
    // three, and sub-mesh 1 while there is one sub-mesh. The list set before must survive them,
    // with one logged error per refusal.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}, 1));
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(log.errors.size(), 3u);
    EXPECT_NE(log.errors[0].find("Probe"), std::string::npos);
    m.set_subMeshCount(2);
    EXPECT_TRUE(m.SetTriangles({2, 1, 0}, 1));
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 2, 1, 0}));
}

TEST_F(MeshTest, GltfNodesArePlacedMirroredIntoTheEngineFrameWithASubMeshPerMaterial) {
    std::string error;
    auto mesh = LoadGltfMesh(SS_TEST_DATA_DIR "/two_materials.gltf", error);
    ASSERT_TRUE(mesh) << error;
    // Root moves by +2 along X and its child scales by 2; X is mirrored on the way in.
    ASSERT_EQ(mesh->vertexCount(), 6);
    EXPECT_EQ(mesh->vertices()[0], Vector3(-2, 0, 0));
    EXPECT_EQ(mesh->vertices()[1], Vector3(-4, 0, 0));
    EXPECT_EQ(mesh->vertices()[2], Vector3(-2, 2, 0));
    // First used material first: "Visor" (glTF material 1), then "Skin".
    ASSERT_EQ(mesh->subMeshCount(), 2);
    // Mirroring X reverses winding. With corners (-2,0), (-4,0), (-2,2) the order 0, 1, 2 has a
    // cross product of z = -4; swapping the last two gives +4, facing +Z.
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{3, 5, 4}));
    // The triangle faced +Z in the file and still does, winding and normal alike.
    const auto& v = mesh->vertices();
    Vector3 face = Vector3::Cross(v[2] - v[0], v[1] - v[0]);
    EXPECT_GT(face.z, 0);
    EXPECT_EQ(mesh->normals()[0], Vector3(0, 0, 1));
    // glTF's v runs down the image, GL's up.
    EXPECT_EQ(mesh->uv()[2], Vector2(0, 0));
    EXPECT_EQ(mesh->uv()[0], Vector2(0, 1));
}

TEST_F(MeshTest, DamagedGltfFilesAreRefusedWithTheirReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"/truncated.gltf", "not a readable glTF file"},
        {"/past_buffer.gltf", "runs past its buffer"},
        {"/missing.gltf", "not a readable glTF file"},
        {"/floor.material.json", "not a readable glTF file"},
    };
    for (auto [file, reason] : cases) {
        std::string error;
        EXPECT_FALSE(LoadGltfMesh(std::string(SS_TEST_DATA_DIR) + file, error)) << file;
        EXPECT_NE(error.find(reason), std::string::npos) << file << ": " << error;
        // Skips the leading slash, since the message need not hold the folder separator.
        EXPECT_NE(error.find(file + 1), std::string::npos) << error;
    }
}
