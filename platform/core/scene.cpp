/*
 * Owns game objects in a flat list per scene and moves them between scenes. An object stores its
 * scene and its index, so releasing it needs no search: the slot is nulled and counted as a hole,
 * and holes are closed when the list is next read through objects(). Holes at the end are popped
 * at once, which Clear relies on. The active, persistent and template scenes are made together on
 * first use.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

Scene::~Scene() {
    Clear();
}

GameObject* Scene::CreateObject(const std::string& objectName) {
    auto owned = std::make_unique<GameObject>(objectName);
    GameObject* go = owned.get();
    Adopt(std::move(owned));
    // While activation is suspended, the wake-up is left to the code that suspended it, as
    // instantiation does for its copied tree.
    if (!Engine::activationSuspended()) go->PropagateActivity();
    return go;
}

// Callers meet no null entries. The reference is to the live list, so creating or destroying
// objects during a loop over it can invalidate the loop.
const std::vector<std::unique_ptr<GameObject>>& Scene::objects() const {
    CloseHoles();
    return objects_;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& go : objects())
        if (!go->transform()->parent()) roots.push_back(go.get());
    return roots;
}

void Scene::Clear() {
    // Roots one by one; each takes its children along. The last slot is never a hole.
    while (!objects_.empty()) {
        GameObject* root = objects_.back()->transform()->root()->gameObject();
        DestroyImmediate(root);
    }
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    // The index counts holes as well, so it is right even before they are closed.
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

// Passes ownership to the caller; dropping the result destroys the object. Returns null when this
// scene does not hold it.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    size_t i = object->sceneIndex_;
    if (object->scene_ != this || i >= objects_.size() || objects_[i].get() != object)
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    owned->scene_ = nullptr;
    ++holes_;
    // With slots A, B, C, releasing B leaves A, null, C and one hole. Releasing C then pops two
    // slots and brings the count back to 0.
    while (!objects_.empty() && !objects_.back()) {
        objects_.pop_back();
        --holes_;
    }
    return owned;
}

void Scene::CloseHoles() const {
    if (holes_ == 0) return;
    std::erase(objects_, nullptr);
    // Erasing shifts later objects down; with a stale index, Release would not recognise them.
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
    holes_ = 0;
}

void Scene::TakeTree(GameObject* top) {
    std::vector<Transform*> stack{top->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* node = t->gameObject();
        // Objects already here stay put, but their children are still visited.
        if (node->scene_ && node->scene_ != this) Adopt(node->scene_->Release(node));
        for (Transform* child : t->children()) stack.push_back(child);
    }
}

namespace {
struct SceneSet {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
    Scene persistent{"DontDestroyOnLoad"};
    Scene templates{"Templates"};
};
// Never destroyed: tearing objects down at exit would run their OnDestroy against systems
// whose statics may already be gone. A run that ends normally clears the scenes itself.
SceneSet& Set() {
    static SceneSet& set = *new SceneSet;
    return set;
}
}  // namespace

Scene& Scenes::Active() {
    return *Set().active;
}
Scene& Scenes::Persistent() {
    return Set().persistent;
}
Scene& Scenes::Templates() {
    return Set().templates;
}

// The Scene object itself is kept and renamed, so references from Active() stay valid.
Scene& Scenes::ReplaceActive(const std::string& name) {
    Set().active->Clear();
    Set().active->name = name;
    return *Set().active;
}

void Scenes::ResetAll() {
    Set().active->Clear();
    Set().persistent.Clear();
    Set().templates.Clear();
}

// Skips inactive objects, and the active scene wins over the persistent one.
GameObject* FindGameObject(const std::string& name) {
    for (Scene* s : {&Scenes::Active(), &Scenes::Persistent()})
        for (auto& go : s->objects())
            if (go->name == name && go->activeInHierarchy()) return go.get();
    return nullptr;
}

}  // namespace platform
