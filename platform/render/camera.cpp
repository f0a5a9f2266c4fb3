/*
 * Keeps the list of enabled cameras in drawing order and converts points between world, viewport
 * and screen space. The conversions rest on projectionMatrix times worldToCameraMatrix: going out
 * multiplies by it, coming back inverts it to make a ray. Matrices are computed afresh at each
 * call from the transform, the lens fields and the Screen size, so there is no cached state to
 * refresh.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/render/screen.h"

namespace platform {

namespace {
// Holds plain pointers without owning them; OnEnable and OnDisable keep the list in step.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Vector3 Unproject(const glm::mat4& inverseViewProjection, float ndcX, float ndcY, float ndcZ) {
    glm::vec4 p = inverseViewProjection * glm::vec4(ndcX, ndcY, ndcZ, 1.0f);
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}
}  // namespace

// With several tagged cameras the first in list order wins.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

void Camera::OnEnable() {
    auto& cams = Enabled();
    // upper_bound places the camera after those of equal depth, so ties draw in the order they
    // were enabled. The place is chosen from depth as it stands at this moment.
    auto at = std::upper_bound(cams.begin(), cams.end(), depth,
                               [](float d, const Camera* c) { return d < c->depth; });
    cams.insert(at, this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

float Camera::pixelWidth() const {
    return static_cast<float>(Screen::width());
}
float Camera::pixelHeight() const {
    return static_cast<float>(Screen::height());
}
float Camera::aspect() const {
    return pixelWidth() / pixelHeight();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // A size of 5 with an aspect of 2 shows 10 units vertically and 20 across.
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The pose takes unit scale, so a scaled object does not distort its view. The z flip then
    // turns +Z forward into GL's −Z: a point 5 units ahead ends at z = −5.
    Matrix4x4 pose = TRS(t->position(), t->rotation(), Vector3::one());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    float x = 2.0f * screenPoint.x / pixelWidth() - 1.0f;
    float y = 2.0f * screenPoint.y / pixelHeight() - 1.0f;
    // Joining the near and far plane points serves perspective and orthographic views alike;
    // screenPoint.z plays no part.
    Vector3 nearPoint = Unproject(inv, x, y, -1.0f), farPoint = Unproject(inv, x, y, 1.0f);
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    glm::vec4 clip = projectionMatrix() * worldToCameraMatrix() * glm::vec4(w.x, w.y, w.z, 1.0f);
    float depthInFront = Vector3::Dot(w - transform()->position(), transform()->forward());
    // In perspective, clip.w is zero for a point level with the camera, where the divide has no
    // answer; the view's centre is returned instead.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depthInFront};
    return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, depthInFront};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    Vector3 v = WorldToViewportPoint(w);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    Ray ray = ScreenPointToRay(screenPoint);
    Vector3 fwd = transform()->forward(), pos = transform()->position();
    float along = Vector3::Dot(ray.direction, fwd);
    // The ray starts on the near plane, so its own depth is subtracted first. For depth 10, a
    // start at 0.3 and along = 0.5, t is (10 − 0.3) / 0.5 = 19.4.
    float t = (screenPoint.z - Vector3::Dot(ray.origin - pos, fwd)) / along;
    return ray.GetPoint(t);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    return ScreenToWorldPoint({v.x * pixelWidth(), v.y * pixelHeight(), v.z});
}

}  // namespace platform
