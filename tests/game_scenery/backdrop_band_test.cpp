#include <gtest/gtest.h>

#include "game/scenery/backdrop_band.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/primitive_mesh.h"
#include "scenery_fixture.h"

using namespace platform;
using game::BackdropBand;
using game::BandHole;

namespace {

TEST(BackdropBandHole, TheFloorsOutlineOnTheFaceAsTheEyeSeesIt) {
    const Vector3 floor[4] = {{-2, -1, 0}, {2, -1, 0}, {2, 3, 0}, {-2, 3, 0}};
    // From 10 above the floor onto a face 0.5 below it: the outline grows by 10.5 / 10.
    std::optional<BandHole> hole = BackdropBand::HiddenPart({0, 0, -10}, floor, 0.5f);
    ASSERT_TRUE(hole);
    EXPECT_NEAR(hole->minX, -2.1f, 1e-5f);
    EXPECT_NEAR(hole->maxX, 2.1f, 1e-5f);
    EXPECT_NEAR(hole->minY, -1.05f, 1e-5f);
    EXPECT_NEAR(hole->maxY, 3.15f, 1e-5f);
    // A face in front of the floor, or an eye behind the face, hides nothing.
    EXPECT_FALSE(BackdropBand::HiddenPart({0, 0, -10}, floor, -0.5f));
    EXPECT_FALSE(BackdropBand::HiddenPart({0, 0, 1}, floor, 0.5f));
    // A slanted floor's outline is no rectangle along the axes.
    const Vector3 slanted[4] = {{-2, -1, 0}, {2, -1, 0.4f}, {2, 3, 0.4f}, {-2, 3, 0}};
    EXPECT_FALSE(BackdropBand::HiddenPart({0, 0, -10}, slanted, 0.5f));
}

class BackdropBandTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        GameObject* cam = Make("Main Camera", {1, -2, -12});
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        backdrop = Make("Backdrop", {0, 0, 0.6f});
        backdrop->transform()->set_localScale({30, 40, 1});
        backdrop->AddComponent<MeshFilter>()->set_sharedMesh(
            SharedPrimitiveMesh(PrimitiveType::Cube));
        backdrop->AddComponent<MeshRenderer>()->set_sharedMaterial(&unlit);
        band = backdrop->AddComponent<BackdropBand>();
        floor = Make("Floor", {2, 3, 0.1f});
        floor->tag = "Ground";
        floor->transform()->set_localScale({8, 12, 0.2f});
        floor->AddComponent<MeshFilter>()->set_sharedMesh(SharedPrimitiveMesh(PrimitiveType::Cube));
        floor->AddComponent<MeshRenderer>()->set_sharedMaterial(&lit);
    }

    // The camera-facing triangles of the drawn mesh: their area, in the backdrop's own units,
    // and whether every vertex keeps the cube face's texture mapping (uv from 0 to 1 over the
    // face's -0.5 to 0.5, in the sense the cube gives each axis).
    double FaceArea(bool& uvKept) const {
        const Mesh& cube = *SharedPrimitiveMesh(PrimitiveType::Cube);
        Vector2 sense;
        for (size_t j = 0; j < cube.vertices().size(); ++j)
            if (cube.normals()[j].z < -0.99f)
                sense = {(cube.uv()[j].x - 0.5f) / cube.vertices()[j].x,
                         (cube.uv()[j].y - 0.5f) / cube.vertices()[j].y};
        const Mesh* mesh = backdrop->GetComponent<MeshFilter>()->sharedMesh();
        const std::vector<int>& t = mesh->GetTriangles(0);
        uvKept = true;
        double area = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            if (mesh->normals()[t[i]].z > -0.99f) continue;
            const Vector3 a = mesh->vertices()[t[i]], b = mesh->vertices()[t[i + 1]],
                          c = mesh->vertices()[t[i + 2]];
            area += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            for (int k = 0; k < 3; ++k) {
                const Vector3 p = mesh->vertices()[t[i + k]];
                const Vector2 uv = mesh->uv()[t[i + k]];
                uvKept = uvKept && std::fabs(uv.x - (sense.x * p.x + 0.5f)) < 1e-5f &&
                         std::fabs(uv.y - (sense.y * p.y + 0.5f)) < 1e-5f;
            }
        }
        return area;
    }

    Material unlit{ShaderKind::Unlit}, lit{ShaderKind::Lit};
    GameObject* backdrop = nullptr;
    GameObject* floor = nullptr;
    BackdropBand* band = nullptr;
};

TEST_F(BackdropBandTest, OnlyTheFaceAroundTheFloorIsDrawnWithItsTextureInPlace) {
    Frames(2);
    bool uvKept = false;
    // The floor's top face less the margin, 7.5 x 11.5 at 12 from the eye, on the face 12.1
    // away: (7.5 x 11.5) x (12.1 / 12)^2 world units, over the backdrop's 30 x 40 scale.
    const double hole = 7.5 * 11.5 * (12.1 / 12) * (12.1 / 12) / (30.0 * 40.0);
    EXPECT_NEAR(FaceArea(uvKept), 1.0 - hole, 1e-4);
    EXPECT_TRUE(uvKept);
    // Without a floor the whole face is back.
    floor->SetActive(false);
    Frames(1);
    EXPECT_NEAR(FaceArea(uvKept), 1.0, 1e-5);
    EXPECT_TRUE(uvKept);
}

}  // namespace
