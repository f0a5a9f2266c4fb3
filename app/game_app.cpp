#include "app/game_app.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "app/asset_folder.h"
#include "app/data_folder.h"
#include "app/display_loop.h"
#include "app/frame_report.h"
#include "app/script.h"
#include "app/startup_timings.h"
#include "app/type_setup.h"
#include "game/bot/auto_player.h"
#include "game/economy/data_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/single_stage_controller.h"
#include "game/flow/stage_check.h"
#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/graphics.h"
#include "platform/render/screen.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/links.h"
#include "platform/services/services.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_renderer.h"

namespace app {

namespace {

// Whether every navigation surface of a loaded stage can build its mesh; logs the first that
// cannot, naming the file and the object.
bool StageNavigationBuildable(const std::string& file, platform::GameObject* holder) {
    for (auto* surface : holder->GetComponentsInChildren<platform::NavMeshSurface>(true)) {
        std::string why;
        if (surface->CheckBuildable(why)) continue;
        platform::Debug::LogError(file + ": object \"" + surface->gameObject()->name +
                                  "\", NavMeshSurface: the stage cannot be walked: " + why);
        return false;
    }
    return true;
}

// Reads a stage template file once, into an inactive holder in the template scene, so that a
// bad file stops the run before anything starts. The stage (the object carrying a
// SingleStageController) is played at every level; null, with the fault told, when there is none.
platform::GameObject* LoadStageFile(const std::string& file) {
    platform::GameObject* holder = platform::Scenes::Templates().CreateObject("StageFile");
    holder->SetActive(false);
    platform::LoadResult result =
        platform::SceneLoader::LoadFile(file, platform::Scenes::Templates(), holder->transform());
    if (!result.ok()) return nullptr;  // the fault is named with the file and the place
    game::SingleStageController* stage = nullptr;
    for (platform::Transform* root : holder->transform()->children())
        if (!stage) stage = root->GetComponent<game::SingleStageController>();
    // Past the limits, even the navigation build might not end in time.
    if (stage) {
        const std::vector<std::string> unbounded = game::CheckLimits(*stage);
        if (!unbounded.empty()) {
            platform::Debug::LogError(file +
                                      ": the stage cannot be played: " + game::Describe(unbounded));
            return nullptr;
        }
    }
    if (!StageNavigationBuildable(file, holder)) return nullptr;
    if (!stage)
        std::cerr << "silent-station: " << file << ": no object carries a SingleStageController\n";
    return stage ? stage->gameObject() : nullptr;
}

// Reports every scene load on the event stream. Once the splash scene has made the saved data,
// a --level start sets the saved level (and the unlock track's position to match), before the
// game scene reads it.
int WatchScenes(std::optional<int> startLevel) {
    return platform::SceneManager::AddSceneLoadedListener(
        [startLevel](const std::string& name, bool ok) {
            platform::EventLog::Emit("scene_loaded", {{"scene", name}, {"ok", ok}});
            game::DataController* data = game::DataController::Instance();
            if (!ok || name != "Splash" || !startLevel || !data) return;
            data->StartAtLevel(*startLevel);
        });
}

// The services' settings files: the shipped ones unless the command line names others, which
// are read from the working folder.
platform::ServiceSettings ServiceSettingsOf(const Options& o) {
    platform::ServiceSettings settings;
    auto full = [](const std::string& file) { return std::filesystem::absolute(file).string(); };
    if (!o.adsFile.empty()) settings.adsFile = full(o.adsFile);
    if (!o.remoteConfigFile.empty()) settings.remoteConfigFile = full(o.remoteConfigFile);
    if (!o.billingFile.empty()) settings.billingFile = full(o.billingFile);
    return settings;
}

bool Done(const Options& o, long frames) {
    if (platform::Engine::quitRequested()) return true;
    if (o.frames && frames >= *o.frames) return true;
    // Seconds of play, which run on while the game is paused (its game time stands still).
    if (o.seconds && platform::Time::unscaledTimeAsDouble() >= *o.seconds - 1e-9) return true;
    return false;
}

}  // namespace

// Ends the run in order, whichever step it stopped at: scenes go while the systems their
// objects use still stand, the window last.
class RunScope {
public:
    explicit RunScope(DisplayLoop& display) : display_(display) {}
    ~RunScope() {
        platform::SceneManager::RemoveSceneLoadedListener(watcher);
        game::LevelController::StageOverride = nullptr;
        game::LevelController::StageOverrideFile.clear();
        platform::Scenes::ResetAll();
        platform::Resources::UnloadAll();
        platform::Services::Reset();  // waits for the service clients' worker threads
        platform::Application::urlOpener = nullptr;
        platform::AudioSystem::Shutdown();
        platform::Prefs::Close();
        platform::EventLog::Close();
        platform::UiRenderer::Uninstall();
        display_.Close();
        platform::Screen::SetSafeInsets(0, 0, 0, 0);
        platform::Input::Reset();  // a finger still down does not press into the next run
        platform::Engine::Reset();
    }
    int watcher = 0;

private:
    DisplayLoop& display_;
};

int RunGame(const Options& options, const std::function<void()>& afterFrame) {
    DisplayLoop display;
    if (!display.Open(options)) return 2;
    RunScope scope(display);
    const auto& [left, top, right, bottom] = options.safeInsets;
    if (!platform::Screen::SetSafeInsets(left, top, right, bottom)) {
        std::cerr << "silent-station: --safe-area " << left << "," << top << "," << right << ","
                  << bottom << " leaves nothing of the " << platform::Screen::width() << "x"
                  << platform::Screen::height() << " surface\n";
        return 2;
    }
    platform::UiRenderer::Install();
    std::string folder = DataFolder(options);
    if (!PrepareDataFolder(folder)) return 2;
    for (const auto& [flag, file] : {std::pair{"--events", options.eventsFile},
                                     std::pair{"--screenshot", options.screenshotFile}}) {
        std::string problem = file.empty() ? "" : OutputFileProblem(file, folder);
        if (problem.empty()) continue;
        std::cerr << "silent-station: " << flag << " " << file << ": " << problem << "\n";
        return 2;
    }
    platform::Application::isHeadless = options.headless;
    std::string assetsProblem;
    std::optional<std::string> assets =
        ChooseAssetFolder(AssetFolderPlacesOf(options.assetsDir), assetsProblem);
    if (!assets) {
        std::cerr << "silent-station: " << assetsProblem << "\n";
        return 2;
    }
    platform::Application::assetPath = *assets;
    platform::Debug::Log("Assets: " + *assets);
    const unsigned seed = options.seed.value_or(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    platform::Random::InitState(seed);
    RegisterAllTypes();
    platform::Physics::EnsureSettingsLoaded();  // layer names, before any file names a layer

    if (!options.stageFile.empty()) {
        game::LevelController::StageOverride = LoadStageFile(options.stageFile);
        if (!game::LevelController::StageOverride) return 2;
        game::LevelController::StageOverrideFile = options.stageFile;
    }
    std::optional<Script> script;
    if (!options.scriptFile.empty()) {
        std::string error;
        script = Script::Load(options.scriptFile, error);
        if (!script) {
            std::cerr << "silent-station: script " << error << "\n";
            return 2;
        }
    }
    if (!options.eventsFile.empty() && !platform::EventLog::Open(options.eventsFile)) {
        std::cerr << "silent-station: cannot write the event file " << options.eventsFile << "\n";
        return 2;
    }
    platform::Prefs::Open(folder);
    platform::EventSystem::Install();  // input first, then the UI's pointer events
    platform::AudioSystem::Install();
    platform::Services::Install(ServiceSettingsOf(options));
    if (!options.headless)
        platform::Application::urlOpener = [](const std::string& url) { platform::OpenLink(url); };
    scope.watcher = WatchScenes(options.level);
    platform::SceneManager::LoadScene("Splash");

    FrameReport report;
    if (!options.fpsReportFile.empty() && !report.Open(options.fpsReportFile)) {
        std::cerr << "silent-station: cannot write the frame report " << options.fpsReportFile
                  << "\n";
        return 2;
    }
    StartupTimings timings(options.timings);
    std::optional<game::AutoPlayer> bot;
    if (options.bot) bot.emplace(options.botSkill, seed);
    long frames = 0;
    float dt = 0;
    while (!Done(options, frames) && !display.finished()) {
        report.BeginFrame();
        if (!display.BeginFrame(dt)) continue;  // paused
        // A finger keeps real time: a scripted run can pause the game and resume it.
        if (script) script->InjectDue(platform::Time::unscaledTimeAsDouble() + dt);
        if (bot) bot->BeforeFrame(platform::Time::timeAsDouble() + dt);
        platform::Engine::Frame(dt);
        ++frames;
        report.EndFrame(display.heldSeconds(), platform::Graphics::lastRenderSeconds());
        timings.AfterFrame();
        if (afterFrame) afterFrame();
    }
    return display.exitCode();
}

}  // namespace app
