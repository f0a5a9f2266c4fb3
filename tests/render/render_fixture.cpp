/*
 * Supports the rendering tests with a camera of known scale, readings of single pixels, a colour
 * comparison and a record of logged errors. A pixel test makes its camera first, draws, then
 * reads, because the world-point lookup goes through the main camera. Asset setup and its undoing
 * form a pair around each asset test.
 */
#include "render_fixture.h"

#include <cmath>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/render/render_types.h"
#include "platform/render/screen.h"
#include "platform/scene/resources.h"

using namespace platform;

void UseTestAssets() {
    RegisterRenderTypes();
    Application::assetPath = SS_TEST_DATA_DIR "/assets";
}

void ForgetTestAssets() {
    // Drops the loaded assets, so the next test reads its own from disk.
    Resources::UnloadAll();
    Application::assetPath.clear();
}

Camera* PixelTest::MakeCamera(Color background) {
    GameObject* go = Scenes::Active().CreateObject("Main Camera");
    go->tag = "MainCamera";
    go->transform()->set_position({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the height: 4 units over 320 pixels is 80 pixels per unit, and the 180-pixel width
    // shows 2.25 units.
    cam->orthographicSize = 2;
    cam->backgroundColor = background;
    return cam;
}

Material* PixelTest::Keep(std::unique_ptr<Material> m) {
    // Materials outlive the objects that use them, as assets do.
    static std::vector<std::unique_ptr<Material>> all;
    // Growing the vector moves the owning pointers but not the materials, so addresses handed out
    // earlier stay valid.
    all.push_back(std::move(m));
    return all.back().get();
}

Color PixelTest::At(float fx, float fy) {
    // Fractions must stay below 1, as 1.0 would give the column just past the last.
    return Graphics::ReadPixel(static_cast<int>(fx * static_cast<float>(Screen::width())),
                               static_cast<int>(fy * static_cast<float>(Screen::height())));
}

Color PixelTest::AtWorld(Vector3 p) {
    Vector3 s = Camera::main()->WorldToScreenPoint(p);
    return Graphics::ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
}

LogCapture::LogCapture() {
    Debug::SetListener([this](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // The listener holds `this`, so it must go before the object does.
    Debug::SetListener(nullptr);
}

bool LogCapture::Has(const std::string& part) const {
    for (const std::string& e : errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
}

::testing::AssertionResult Near(const Color& a, const Color& b, float tolerance) {
    // Alpha is not compared.
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
        std::abs(a.b - b.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << a.r << ", " << a.g << ", " << a.b << ") is not near (" << b.r << ", "
           << b.g << ", " << b.b << ")";
}
