#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector3.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {

// A rectangle in the backdrop's own plane (its local X-Y).
struct BandHole {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool operator==(const BandHole&) const = default;
};

// Draws only the band of a backdrop box's camera-facing face that the stage floor leaves in
// sight. The floor covers most of the screen, and the backdrop's pixels behind it cost the
// software renderer a depth test each; the face is cut into the strips around the floor's
// outline as the main camera sees it, with the same texture coordinates, so the picture is the
// same. Runs after the camera has followed its target (the camera holder comes first in the
// game scene), and a margin inside the floor's edge covers a camera that moves later still.
class BackdropBand : public platform::Behaviour {
public:
    float margin = 0.25f;  // world units kept drawn inside the floor's outline

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("margin", margin);
    }

    void Start() override;
    void LateUpdate() override;

    // The rectangle of the plane at local height faceZ that a floor's top face (its corners)
    // hides from an eye, all in the backdrop's local space; nothing when the floor is not
    // between the eye and the plane or its outline there is not a rectangle along the axes.
    static std::optional<BandHole> HiddenPart(const platform::Vector3& eye,
                                              const platform::Vector3 (&floorCorners)[4],
                                              float faceZ);

private:
    std::optional<BandHole> Hole() const;
    void Rebuild(const std::optional<BandHole>& hole);

    platform::Ref<platform::MeshFilter> filter;
    std::unique_ptr<platform::Mesh> band;
    // The source mesh without its camera-facing face, and that face's extent, height and
    // texture mapping (uv = u0 + x * ux + y * uy).
    std::vector<platform::Vector3> keptVertices, keptNormals;
    std::vector<platform::Vector2> keptUv;
    std::vector<int> keptTriangles;
    BandHole face;
    float faceZ = 0;
    platform::Vector2 u0, ux, uy;
    bool clockwise = false;  // the face's winding, seen along its normal
    std::optional<BandHole> lastHole;
};

}  // namespace game
