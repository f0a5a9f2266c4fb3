/*
 * Builds the process-wide engine state before each test and takes it down after. SetUp hands the
 * constructor's folders to the application as asset paths, resets the globals, and only then
 * registers types and installs the systems. TearDown resets again while audio and prefs are still
 * up, then closes them and deletes the data folder.
 */
#include "tests/support/game_world_fixture.h"

#include "app/type_setup.h"
#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/object_pool.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/tween/tweens.h"
#include "platform/ui/event_system.h"
#include "tests/support/test_folder.h"

using namespace platform;

namespace {
constexpr int kTweenCapacity = 2000;  // as the game asks for
}  // namespace

std::string GameWorldTest::ShippedAssets() {
    return SS_ASSET_DIR;
}

GameWorldTest::GameWorldTest(std::vector<std::string> assetFolders)
    : assetFolders_(std::move(assetFolders)) {}

void GameWorldTest::SetUp() {
    // The split below takes front() and begin() + 1, so an empty list has to stop here.
    ASSERT_FALSE(assetFolders_.empty());
    // Set before the reset and the registration, so errors logged by those steps are kept too. The
    // lambda holds `this`, so TearDown has to remove it.
    Debug::SetListener([this](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    Debug::SetQuiet(true);
    Application::isHeadless = true;
    Application::assetPath = assetFolders_.front();
    Application::extraAssetPaths.assign(assetFolders_.begin() + 1, assetFolders_.end());
    ResetGlobals();
    app::RegisterAllTypes();
    Tweens::Init(kTweenCapacity);
    EventSystem::Install();
    AudioSystem::Install();
    Services::Install();

    dataFolder = FreshTestFolder("ss_world_");
    Application::persistentDataPath = dataFolder.string();
    Prefs::Open(dataFolder.string());
}

void GameWorldTest::TearDown() {
    ResetGlobals();
    AudioSystem::Shutdown();
    Prefs::Close();
    std::filesystem::remove_all(dataFolder);
    Application::persistentDataPath.clear();
    Application::assetPath.clear();
    Application::extraAssetPaths.clear();
    Debug::SetListener(nullptr);
    Debug::SetQuiet(false);
}

void GameWorldTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Engine::Frame(dt);
}

// Objects go first, while the systems their OnDestroy reaches still stand.
void GameWorldTest::ResetGlobals() {
    Scenes::ResetAll();
    Services::Reset();
    ObjectPool::Clear();
    Resources::UnloadAll();
    SceneManager::Reset();
    EventLog::Close();
    Tweens::Reset();
    Engine::Reset();
    NavMesh::Clear();
    Input::Reset();
    Physics::Reset();
    // Reseeding on each reset makes the first draw of every test the same.
    Random::InitState(kSeed);
}
