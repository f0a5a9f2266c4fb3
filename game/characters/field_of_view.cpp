#include "game/characters/field_of_view.h"

#include <algorithm>
#include <cmath>

#include "game/flow/constants.h"
#include "game/util/held_in_range.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/matrix4x4.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace game {

using platform::Transform;
using platform::Vector3;

namespace {

// Float noise in the angle of a target placed exactly on the border must not let it in.
constexpr float kBorderTolerance = 1e-4f;

bool IsCharacter(const platform::GameObject& object) {
    return object.CompareTag(Constants::Tag::Imposter) ||
           object.CompareTag(Constants::Tag::CrewMate);
}

// Whether two fans match within a tenth of a millimetre, far below a pixel: rays that hit
// nothing end at the same place about the cone whatever the rounding of its moves.
bool SameShape(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    constexpr float kSame = 1e-4f;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > kSame || std::fabs(a[i].y - b[i].y) > kSame ||
            std::fabs(a[i].z - b[i].z) > kSame)
            return false;
    return true;
}

}  // namespace

void FieldOfView::Start() {
    // The drawn fan casts viewAngle × meshResolution rays a frame, each edge up to
    // edgeResolveIterations more.
    viewAngle = HeldInRange(*gameObject(), "viewAngle", viewAngle, 0.0f, 360.0f);
    // At the top limits, 360 degrees times 10 rays per degree is 3600 steps a frame, before the
    // extra rays at edges.
    meshResolution = HeldInRange(*gameObject(), "meshResolution", meshResolution, 0.0f, 10.0f);
    edgeResolveIterations =
        HeldInRange(*gameObject(), "edgeResolveIterations", edgeResolveIterations, 0, 16);
    viewMesh = std::make_unique<platform::Mesh>("View Mesh");
    if (viewMeshFilter) viewMeshFilter->set_mesh(viewMesh.get());
    // alertShown starts false, so painting the calm colour here makes the mesh agree with it;
    // ShowAlert then repaints only on a change.
    PaintCone(calmColor);
    StartCoroutine("FindTargetsWithDelay", FindTargetsWithDelay(0.2f));
}

void FieldOfView::LateUpdate() {
    DrawFieldOfView();
}

platform::Co FieldOfView::FindTargetsWithDelay(float delay) {
    while (true) {
        co_await platform::Wait(delay);
        FindVisibleTargets();
    }
}

void FieldOfView::FindVisibleTargets() {
    visibleTargets.clear();
    // The last check's list becomes reportedBefore, and the older one is emptied and refilled, so
    // both vectors keep their storage. The swap comes before the early return, so a check with no
    // target layers also counts as a check that saw nobody.
    std::swap(reportedBefore, reportedNow);
    reportedNow.clear();
    if (targetMask == platform::LayerMask::GetMask("Nothing")) {
        ShowAlert(false);
        return;
    }
    const Vector3 origin = transform()->position();
    const Vector3 forward = transform()->forward();
    for (platform::Collider* collider :
         platform::Physics::OverlapSphere(origin, viewRadius - safeRange, targetMask)) {
        platform::GameObject& target = *collider->gameObject();
        // Only characters are ever reported, so anything else is passed over before its ray.
        if (!IsCharacter(target)) continue;
        Transform* t = target.transform();
        const Vector3 toTarget = t->position() - origin;
        const Vector3 dir = toTarget.normalized();
        // The opening is split evenly about the forward axis: with viewAngle 90 a target must lie
        // less than 44.9999 degrees off it. The negated comparison also turns away an angle that
        // is not a number.
        if (!(Vector3::Angle(forward, dir) < viewAngle / 2 - kBorderTolerance)) continue;
        // The ray stops at the target's distance, so an obstacle behind the character does not
        // hide it.
        if (platform::Physics::Raycast(origin, dir, toTarget.magnitude(), obstacleMask)) continue;
        if (target.CompareTag(Constants::Tag::Imposter)) visibleTargets.emplace_back(t);
        // Crewmates are reported like imposters, with no test of whether they are alive, but only
        // imposters enter visibleTargets and change the colour.
        reportedNow.emplace_back(t);
    }
    ShowAlert(!visibleTargets.empty());
    // Reported after the list is complete, so a handler that reacts sees this whole check.
    if (!OnCharacterDetect) {
        reportedNow.clear();  // nobody was told: the next listener hears it as new
        return;
    }
    // Walks a copy, so a handler that triggers another check cannot change the list under the
    // loop. Each reference is tested just before its call because an earlier call may have removed
    // that character.
    for (const platform::Ref<Transform>& t : std::vector(reportedNow))
        if (t) OnCharacterDetect(*t);
}

bool FieldOfView::SeenByCheckBefore(const Transform* character) const {
    return std::any_of(reportedBefore.begin(), reportedBefore.end(),
                       [character](const auto& t) { return t.get() == character; });
}

void FieldOfView::ShowAlert(bool alert) {
    if (alert == alertShown) return;
    alertShown = alert;
    PaintCone(alert ? alertColor : calmColor);
}

void FieldOfView::PaintCone(const platform::Color& color) {
    if (!viewMeshFilter) return;
    if (auto* renderer = viewMeshFilter->gameObject()->GetComponent<platform::MeshRenderer>())
        renderer->material()->set_color(color);
}

float FieldOfView::Heading() const {
    const Vector3 f = transform()->forward();
    // Inverse of DirFromAngle: a forward of (0, 1) gives 0 and one of (-1, 0) gives 90.
    return std::atan2(-f.x, f.y) * platform::Mathf::Rad2Deg;
}

Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool) {
    const float a = angleInDegrees * platform::Mathf::Deg2Rad;
    return {-std::sin(a), std::cos(a), 0};
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle) {
    const Vector3 dir = DirFromAngle(globalAngle, true);
    const Vector3 origin = transform()->position();
    // DrawFieldOfView has already aimed the fan at this position, so its rays reuse the gathered
    // obstacles; only a call from another position gathers again, over the full radius.
    if (fan.origin() != origin) fan.Aim(origin, viewRadius, obstacleMask);
    platform::RaycastHit hit;
    if (fan.Raycast(dir, hit, viewRadius)) return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    EdgeInfo edge;
    // Halves the angle between two neighbouring rays that disagree. A middle ray like the first
    // one moves the lower end up, and any other moves the upper end down. Rays 2 degrees apart are
    // narrowed to 0.125 degrees after 4 rounds. If a side is never matched, its point stays zero
    // and the caller skips it.
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2;
        const ViewCastInfo cast = ViewCast(angle);
        const bool sameSide = cast.hit == minViewCast.hit &&
                              std::fabs(minViewCast.dst - cast.dst) <= edgeDstThreshold;
        if (sameSide) {
            minAngle = angle;
            edge.pointA = cast.point;
        } else {
            maxAngle = angle;
            edge.pointB = cast.point;
        }
    }
    return edge;
}

// The box around the fan from `firstAngle` through viewAngle: its origin, both ends of its arc
// and the arc's points furthest along each axis, flat at the origin's height, where the rays
// run. A little margin keeps the arc's ends inside despite rounding.
platform::Bounds FieldOfView::FanBounds(float firstAngle) const {
    constexpr float kMargin = 1e-3f;
    const Vector3 origin = transform()->position();
    platform::Bounds box(origin, Vector3::one() * kMargin);
    box.Encapsulate(origin + DirFromAngle(firstAngle) * viewRadius);
    box.Encapsulate(origin + DirFromAngle(firstAngle + viewAngle) * viewRadius);
    const float span = std::clamp(viewAngle, 0.0f, 360.0f);
    for (float axis = 0; axis < 360; axis += 90) {
        // Degrees from the fan's first edge to this axis, wrapped into 0 to 360. With firstAngle
        // 30 and viewAngle 90, axis 90 lies 60 past the edge and is added, while axis 0 lies 330
        // past it and is not.
        const float past = std::fmod(std::fmod(axis - firstAngle, 360.0f) + 360.0f, 360.0f);
        if (past <= span) box.Encapsulate(origin + DirFromAngle(axis) * viewRadius);
    }
    box.extents += Vector3(kMargin, kMargin, 0);
    return box;
}

void FieldOfView::DrawFieldOfView() {
    if (!viewMesh) return;
    const int stepCount = std::max(1, platform::Mathf::RoundToInt(viewAngle * meshResolution));
    const float stepAngle = viewAngle / static_cast<float>(stepCount);
    const float firstAngle = Heading() - viewAngle / 2;
    fan.Aim(transform()->position(), FanBounds(firstAngle), obstacleMask);
    viewPoints.clear();
    ViewCastInfo previous;
    for (int i = 0; i <= stepCount; ++i) {
        const ViewCastInfo cast = ViewCast(firstAngle + stepAngle * static_cast<float>(i));
        if (i > 0) {
            const bool thresholdExceeded = std::fabs(previous.dst - cast.dst) > edgeDstThreshold;
            if (previous.hit != cast.hit || (previous.hit && cast.hit && thresholdExceeded)) {
                const EdgeInfo edge = FindEdge(previous, cast);
                if (edge.pointA != Vector3::zero()) viewPoints.push_back(edge.pointA);
                if (edge.pointB != Vector3::zero()) viewPoints.push_back(edge.pointB);
            }
        }
        viewPoints.push_back(cast.point);
        previous = cast;
    }

    const size_t n = viewPoints.size();
    const platform::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    const Vector3 lift{0, maskCutawayDst, 0};
    std::vector<Vector3> vertices(n + 1);
    for (size_t k = 0; k < n; ++k)
        vertices[k + 1] = platform::MultiplyPoint(toLocal, viewPoints[k]) + lift;
    // A cone that walks or turns with nothing new in its way has the same shape about its
    // owner: the mesh and its upload are kept.
    if (SameShape(vertices, viewMesh->vertices())) return;
    std::vector<int> triangles((n - 1) * 3);
    for (size_t k = 0; k + 1 < n; ++k) {
        triangles[k * 3] = 0;
        triangles[k * 3 + 1] = static_cast<int>(k + 1);
        triangles[k * 3 + 2] = static_cast<int>(k + 2);
    }
    viewMesh->Clear();
    viewMesh->SetVertices(std::move(vertices));
    viewMesh->SetTriangles(std::move(triangles));
    viewMesh->RecalculateNormals();
}

}  // namespace game
