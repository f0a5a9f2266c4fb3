// Scene and template files from untrusted text: every component type the game registers, the
// shipped assets for templates and asset references. A file is loaded into the active scene
// (or refused), then everything is cleared for the next one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/type_setup.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetQuiet(true);  // a refused file logs its reason; millions of them say nothing new
    Application::assetPath = SS_ASSET_DIR;
    app::RegisterAllTypes();
    Physics::EnsureSettingsLoaded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SceneLoader::LoadText(text, "fuzz.scene.json", Scenes::Active());
    Resources::UnloadAll();
    SceneLoader::ClearCache();
    Scenes::ResetAll();
    Engine::Reset();
    return 0;
}
