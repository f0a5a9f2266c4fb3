#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {

// One ray of the drawn cone: where it stopped and whether an obstacle stopped it.
struct ViewCastInfo {
    bool hit = false;
    platform::Vector3 point;
    float dst = 0;
    float angle = 0;  // heading of the ray, degrees
};

// The last points found on either side of an obstacle's edge; a zero vector means none.
struct EdgeInfo {
    platform::Vector3 pointA;
    platform::Vector3 pointB;
};

// A vision cone on the ground. Five times a second it looks for characters on the target
// layers in front of its object and reports each one in clear sight; every frame, after all
// other updates, it casts its fan of rays cut off by obstacles, with extra rays homing in on
// obstacle edges so the outline stays sharp.
//
// Angles are headings: 0 along world +Y, growing counter-clockwise seen from the camera, the
// same as the characters' facing. The fan is centred on the heading of the object's forward
// axis, which the character templates keep in the ground plane.
class FieldOfView : public platform::Behaviour {
public:
    float viewRadius = 0;  // reach of the drawn cone and of its rays
    float safeRange = 1;   // detection reaches only viewRadius - safeRange
    float viewAngle = 0;   // full opening, degrees
    platform::LayerMask targetMask;
    platform::LayerMask obstacleMask;
    std::vector<platform::Ref<platform::Transform>> visibleTargets;  // imposters seen last check
    float meshResolution = 0;  // rays per degree of the drawn cone
    int edgeResolveIterations = 0;
    float edgeDstThreshold = 0;
    float maskCutawayDst = 0.1f;  // fan lifted along the object's up axis, off the floor
    platform::Ref<platform::MeshFilter> viewMeshFilter;
    // The cone's colour while no imposter is in sight, and while one is.
    platform::Color calmColor{1, 1, 1, 0.35f};
    platform::Color alertColor{1, 0.25f, 0.2f, 0.55f};
    // Called for every character in sight at each check; one subscriber, set by the owner.
    std::function<void(platform::Transform&)> OnCharacterDetect;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("viewRadius", viewRadius);
        v("safeRange", safeRange);
        v("viewAngle", viewAngle);
        v("targetMask", targetMask);
        v("obstacleMask", obstacleMask);
        v("meshResolution", meshResolution);
        v("edgeResolveIterations", edgeResolveIterations);
        v("edgeDstThreshold", edgeDstThreshold);
        v("maskCutawayDst", maskCutawayDst);
        v("viewMeshFilter", viewMeshFilter);
        v("calmColor", calmColor);
        v("alertColor", alertColor);
    }

    void Start() override;
    void LateUpdate() override;

    void FindVisibleTargets();
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle);
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast);
    // The ground direction of a heading. Every angle here is global, so `angleIsGlobal` changes
    // nothing; it is kept for callers that name it.
    static platform::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal = true);
    // The heading the cone looks along.
    float Heading() const;

    // Whether `character` was reported by the check before the latest one: sightings that
    // are new in view can be told from those that last.
    bool SeenByCheckBefore(const platform::Transform* character) const;
    const platform::Mesh* ViewMesh() const { return viewMesh.get(); }

private:
    platform::Co FindTargetsWithDelay(float delay);
    void ShowAlert(bool alert);
    void PaintCone(const platform::Color& color);
    platform::Bounds FanBounds(float firstAngle) const;

    std::unique_ptr<platform::Mesh> viewMesh;
    std::vector<platform::Ref<platform::Transform>> reportedNow, reportedBefore;
    bool alertShown = false;
    // Reused between frames so that drawing allocates nothing once warmed up.
    std::vector<platform::Vector3> viewPoints;
    // The obstacles within reach, gathered once per fan rather than walked for every ray.
    platform::RayFan fan;
};

}  // namespace game
