/*
 * Keeps a game object's components, activity and end of life in step. Attach, SetActive and
 * removal lead to WakeComponent, which compares the object's activity with what the component was
 * last told and runs only the handlers that are due. While an activation batch is open, Attach and
 * SetActive only record state, and a later PropagateActivity catches up. Destroying a tree uses
 * the same pass: destroyRequested_ makes its activity false, so OnDisable comes before OnDestroy
 * and freeing.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform {

GameObject::GameObject(std::string objectName) {
    name = std::move(objectName);
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    transform_->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go before the transform, which they may still read.
    while (components_.size() > 1) {
        // A component's destructor may ask for a sibling, so no kept answer may point at one
        // already freed.
        lookups_.clear();
        components_.pop_back();
    }
}

// One inactive ancestor is enough to make this false, as is having no scene or lying in the
// templates scene, so template objects never wake.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return scene_ != nullptr && scene_ != &Scenes::Templates();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (!Engine::activationSuspended()) PropagateActivity();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    // Kept answers include null for "none found", so an addition makes them stale too.
    lookups_.clear();
    components_.push_back(std::move(component));
    if (!Engine::activationSuspended()) WakeComponent(c, activeInHierarchy() && !destroyRequested_);
    return c;
}

void GameObject::WakeComponent(Component* c, bool active) {
    if (active && !c->awoken_) {
        // Set before the call, so that a nested pass started from Awake cannot run it twice.
        c->awoken_ = true;
        c->Awake();
    }
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    // enabledInHierarchy_ holds the state last reported to the behaviour, so repeating a pass with
    // the same activity calls no handler again.
    if (active && b->enabled_ && !b->enabledInHierarchy_) {
        b->enabledInHierarchy_ = true;
        Engine::OnEnabled(b);
        b->OnEnable();
    } else if (!active && b->enabledInHierarchy_) {
        b->enabledInHierarchy_ = false;
        Engine::OnDisabled(b);
        b->OnDisable();
    }
    // Outside the branch above, so a behaviour that was already disabled loses its coroutines as
    // well when its object goes inactive.
    if (!active) b->StopAllCoroutines();
}

void GameObject::PropagateActivity() {
    bool active = activeInHierarchy() && !destroyRequested_;
    // Index loop: Awake may add components.
    for (size_t i = 0; i < components_.size(); ++i) WakeComponent(components_[i].get(), active);
    // Copy: handlers may re-parent children.
    std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) child->gameObject()->PropagateActivity();
}

void GameObject::RemoveComponent(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() != c) continue;
        // The component is still in the list during OnDisable and OnDestroy, so both can look up
        // siblings.
        WakeComponent(c, false);
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->CancelInvoke();
        if (c->awoken_) c->OnDestroy();
        lookups_.clear();
        components_.erase(it);
        return;
    }
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        auto* c = dynamic_cast<Component*>(object);
        if (!c) {
            delete object;  // an asset made at run time
            return;
        }
        // An object cannot exist without its transform, so destroying that destroys the object.
        if (dynamic_cast<Transform*>(c)) return DestroyImmediate(c->gameObject());
        c->gameObject()->RemoveComponent(c);
        return;
    }
    // Disable the whole tree first, then tell every component, then free leaf first.
    // The whole tree is marked before the pass so that no child wakes on its way out.
    std::vector<GameObject*> tree;
    // Parents enter the list before their children: A with children B and C gives A, C, B, and the
    // reverse walk at the end frees B, C, A.
    std::vector<Transform*> stack{go->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(t->gameObject());
        t->gameObject()->destroyRequested_ = true;
        for (Transform* child : t->children()) stack.push_back(child);
    }
    go->PropagateActivity();
    for (GameObject* node : tree) {
        node->destroyRequested_ = true;
        for (auto& c : node->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                b->StopAllCoroutines();
                b->CancelInvoke();
            }
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Only the top can have a parent outside the tree, so it is detached before the links are
    // cleared.
    go->transform()->SetParent(nullptr, false);
    // The whole tree goes, so its links are dropped together rather than each child searching
    // its parent's list.
    for (GameObject* node : tree) {
        node->transform()->parent_ = nullptr;
        node->transform()->children_.clear();
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* node = *it;
        if (node->scene_)
            node->scene_->Release(node);  // the returned owner frees it here
        else
            delete node;
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, even when called on a child, since a tree shares one scene.
    GameObject* top = object->transform()->root()->gameObject();
    if (top->scene_ != &Scenes::Persistent()) Scenes::Persistent().TakeTree(top);
}

}  // namespace platform
