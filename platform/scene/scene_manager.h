#pragma once
#include <functional>
#include <string>

namespace platform {

class Scene;

// Scenes by name: NAME loads assets/scenes/NAME.scene.json into the active scene. Objects marked
// with DontDestroyOnLoad stay through every load.
class SceneManager {
public:
    // Replaces the active scene at once. A scene that fails to load leaves an empty active scene
    // of that name, so the game keeps running; the error is logged and listeners hear ok = false.
    // A name that is not a plain scene name is refused and nothing changes. True when it loaded.
    static bool LoadScene(const std::string& name);
    // The same at the end of this frame, after the frame's destroys; the last request wins.
    static void LoadSceneAsync(const std::string& name);
    static bool ReloadActiveScene();
    static Scene& GetActiveScene();
    static bool isLoadPending();

    // Called after every load attempt with the scene's name and whether it loaded.
    using Listener = std::function<void(const std::string& name, bool ok)>;
    static int AddSceneLoadedListener(Listener listener);
    static void RemoveSceneLoadedListener(int id);
    // Drops listeners and a pending load (tests).
    static void Reset();
};

}  // namespace platform
