#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace platform {

// Owns its objects. Objects are kept flat; the hierarchy lives in their transforms.
class Scene {
public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
    ~Scene();
    std::string name;

    // A new object in this scene, active, at the origin.
    GameObject* CreateObject(const std::string& objectName = "GameObject");
    // Oldest first.
    const std::vector<std::unique_ptr<GameObject>>& objects() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    // Destroys everything at once, with OnDisable/OnDestroy calls.
    void Clear();

private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject*);
    friend void DestroyImmediate(Object*);
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    // Moves the object and everything below it here from the scenes that own them.
    void TakeTree(GameObject* top);
    // Closes up the slots that released objects left. Releasing is then constant time, and
    // clearing a scene of many objects stays linear.
    void CloseHoles() const;
    mutable std::vector<std::unique_ptr<GameObject>> objects_;  // released ones leave null
    mutable size_t holes_ = 0;
};

// The scenes the game can see: the active one and the one of objects that survive loads.
// Templates live in a hidden scene whose roots are inactive, so they never update.
struct Scenes {
    static Scene& Active();
    static Scene& Persistent();
    static Scene& Templates();
    // Replaces the active scene with an empty one of that name (the old one is destroyed).
    static Scene& ReplaceActive(const std::string& name);
    // Destroys everything, persistent objects too; for tests and shutdown.
    static void ResetAll();
};

template <class T>
T* FindObjectOfType() {
    for (Scene* s : {&Scenes::Active(), &Scenes::Persistent()})
        for (auto& go : s->objects())
            if (go->activeInHierarchy() && !go->destroyRequested())
                if (auto* c = go->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Scene* s : {&Scenes::Active(), &Scenes::Persistent()})
        for (auto& go : s->objects())
            if (go->activeInHierarchy() && !go->destroyRequested()) go->GetComponents(out);
    return out;
}

GameObject* FindGameObject(const std::string& name);

}  // namespace platform
