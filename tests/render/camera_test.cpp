/*
 * These tests take points from world to screen and back through perspective and orthographic
 * cameras, straight and tilted. Each conversion is checked against another one or against plain
 * geometry, so no expected pixel values are written down for a particular screen size.
 */
#include "render_fixture.h"

#include "platform/render/screen.h"

using namespace platform;

namespace {

struct CameraCase {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
};

// The tag is what makes Camera::main find this object. Both the orthographic size and the field of
// view are set, so the same helper serves either projection.
Camera* MakeCamera(const CameraCase& c) {
    GameObject* go = Scenes::Active().CreateObject("Camera");
    go->tag = "MainCamera";
    go->transform()->set_position(c.position);
    go->transform()->set_eulerAngles(c.euler);
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    cam->orthographicSize = 6;
    cam->fieldOfView = 40;
    return cam;
}

// Projects the point onto the ray's line and measures what is left over. The direction must have
// length 1 for the dot product to be a distance. From the origin along z, the point (3, 0, 5)
// projects to (0, 0, 5) and lies 3 away. Points behind the origin are measured to the line as
// well.
float DistanceToRay(const Ray& ray, Vector3 p) {
    Vector3 d = ray.direction.normalized();
    Vector3 along = ray.origin + d * Vector3::Dot(p - ray.origin, d);
    return (p - along).magnitude();
}

}  // namespace

using CameraTest = RenderTest;

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    const CameraCase cases[] = {
        {"top-down perspective", false, {1, 2, -20}, {0, 0, 0}},
        {"tilted perspective", false, {0, -8, -15}, {-25, 0, 30}},
        {"top-down orthographic", true, {3, 0, -10}, {0, 0, 0}},
        {"tilted orthographic", true, {0, 0, -10}, {15, 200, 0}},
    };
    const Vector3 points[] = {{0, 0, 0}, {2, 3, 0}, {-1.5f, 4, -1}};
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera(c);
        EXPECT_EQ(Camera::main(), cam);
        // The point straight ahead sits at the screen's centre, its depth its distance.
        Vector3 ahead = c.position + cam->transform()->forward() * 12;
        Vector3 centre = cam->WorldToScreenPoint(ahead);
        EXPECT_NEAR(centre.x, Screen::width() / 2.0f, 1e-2f);
        EXPECT_NEAR(centre.y, Screen::height() / 2.0f, 1e-2f);
        EXPECT_NEAR(centre.z, 12, 1e-3f);
        for (Vector3 p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // The z of a screen point is its depth, and without it the way back would not be
            // determined.
            Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR((back - p).magnitude(), 0, 2e-3f);
            EXPECT_NEAR(DistanceToRay(cam->ScreenPointToRay(s), p), 0, 2e-3f);
        }
        // Removed at once, so that the next case's camera is the only one with the tag when
        // Camera::main is checked.
        DestroyImmediate(cam->gameObject());
    }
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenAxesFollowTheCameraAndPixelsStartBottomLeft) {
    Camera* cam = MakeCamera({"top-down", false, {0, 0, -20}, {0, 0, 0}});
    Vector3 right = cam->transform()->right(), up = cam->transform()->up();
    Vector3 s = cam->WorldToScreenPoint(right * 2 + up * 3);
    EXPECT_GT(s.x, Screen::width() / 2.0f);
    EXPECT_GT(s.y, Screen::height() / 2.0f);
    // The camera stands at z -20, so depth 20 is the plane z 0. Pixel (0, 0) has to come back as
    // viewport (0, 0), the bottom left corner.
    Vector3 corner = cam->WorldToViewportPoint(cam->ScreenToWorldPoint({0, 0, 20}));
    EXPECT_NEAR(corner.x, 0, 1e-4f);
    EXPECT_NEAR(corner.y, 0, 1e-4f);
    // A point behind the camera has a negative depth, so callers can tell it is off screen.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -30}).z, 0);
}
