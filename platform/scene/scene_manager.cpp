/*
 * Switches the active scene and tells listeners how each attempt went. LoadScene does the whole
 * job in one call: it checks the name, swaps in a new scene, fills it from the file, then reports.
 * LoadSceneAsync just stores a name, which a FrameEnd system later passes to LoadScene. Both share
 * the one State held by S().
 */
#include "platform/scene/scene_manager.h"

#include <map>
#include <optional>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"

namespace platform {

namespace {

struct State {
    std::map<int, SceneManager::Listener> listeners;
    int nextId = 1;
    std::optional<std::string> pending;
    bool systemAdded = false;
};

State& S() {
    static State state;
    return state;
}

void Tell(const std::string& name, bool ok) {
    // Iterating a copy means a listener removed during the round is still called in it.
    auto listeners = S().listeners;  // a listener may add or remove listeners
    for (auto& [id, listener] : listeners) listener(name, ok);
}

}  // namespace

bool SceneManager::LoadScene(const std::string& name) {
    // A name such as "levels/One" is refused for its slash, and listeners still hear the failure.
    if (!Resources::IsSafePath(name) || name.find('/') != std::string::npos) {
        Debug::LogError("LoadScene: \"" + name + "\" is not a scene name");
        Tell(name, false);
        return false;
    }
    Scene& scene = Scenes::ReplaceActive(name);
    std::string file = Resources::FindFile("scenes/" + name + ".scene.json");
    bool ok = SceneLoader::LoadFile(file, scene).ok();
    Tell(name, ok);
    return ok;
}

void SceneManager::LoadSceneAsync(const std::string& name) {
    State& s = S();
    s.pending = name;
    // Requests "A" then "B" in one frame overwrite the same slot, so B alone loads; the system is
    // registered just once.
    if (s.systemAdded) return;
    s.systemAdded = true;
    Engine::AddSystem(Phase::FrameEnd, "SceneManager", [](float) {
        if (!S().pending) return;
        std::string next = *S().pending;
        S().pending.reset();  // a load asked for while this one runs waits for the next frame
        LoadScene(next);
    });
}

bool SceneManager::ReloadActiveScene() {
    return LoadScene(Scenes::Active().name);
}

Scene& SceneManager::GetActiveScene() {
    return Scenes::Active();
}

bool SceneManager::isLoadPending() {
    return S().pending.has_value();
}

int SceneManager::AddSceneLoadedListener(Listener listener) {
    int id = S().nextId++;
    S().listeners[id] = std::move(listener);
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    S().listeners.erase(id);
}

// nextId stays as it is, so an id handed out earlier cannot remove a later listener.
void SceneManager::Reset() {
    S().listeners.clear();
    S().pending.reset();
}

}  // namespace platform
