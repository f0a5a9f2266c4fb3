/*
 * Clones a game object with everything below it. A first pass builds the new objects and
 * components and records each original with its copy in a remap table. A second pass copies the
 * component fields with that table complete, then the caller's placement runs and activity is
 * propagated once from the top.
 */
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace platform {

namespace {

struct CopiedComponent {
    const Component* original;
    Component* copy;
    const ComponentType* type;
};

// Works parent first, then recurses into the children. Only the transform gets its values here;
// other components are made bare and queued in components for the later field copy.
GameObject* CopyTree(const GameObject& original, Transform* parent, RemapTable& remap,
                     std::vector<CopiedComponent>& components) {
    GameObject* copy = Scenes::Active().CreateObject(original.name);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->SetActive(original.activeSelf());
    Transform* t = copy->transform();
    const Transform* o = original.transform();
    if (parent) t->SetParent(parent, false);
    t->set_localPosition(o->localPosition());
    t->set_localRotation(o->localRotation());
    t->set_localScale(o->localScale());
    remap.Add(&original, copy);
    remap.Add(o, t);
    for (auto& c : original.components()) {
        // The new object already has a transform, mapped above, so it is not attached a second
        // time.
        if (c.get() == o) continue;
        const ComponentType* type = TypeRegistry::Of(*c);
        if (!type) {
            Debug::LogError("Instantiate: a component of " + original.name +
                            " has no registered type and is left out of the copy");
            continue;
        }
        Component* made = copy->Attach(type->create());
        remap.Add(c.get(), made);
        components.push_back({c.get(), made, type});
    }
    for (Transform* child : o->children()) CopyTree(*child->gameObject(), t, remap, components);
    return copy;
}

}  // namespace

// Copies the tree with no one awake, lets the caller place it, then wakes it as a whole.
template <class Place>
GameObject* InstantiateAndPlace(const GameObject* original, Place place) {
    if (!original) return nullptr;
    GameObject* copy;
    {
        ActivationBatch batch;
        RemapTable remap;
        std::vector<CopiedComponent> components;
        copy = CopyTree(*original, nullptr, remap, components);
        // Waits until the whole tree exists, so a field on the root that points at a grandchild
        // finds its copy in remap.
        for (auto& c : components) c.type->copy(*c.original, *c.copy, remap);
        // Placed only after copying is finished, so the parent may even lie inside the original
        // tree without the recursion meeting its own copy.
        place(copy->transform());
    }
    copy->PropagateActivity();
    return copy;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return InstantiateAndPlace(original, [&](Transform* t) {
        // The copy has no parent until now, so its local values count as its world pose. An
        // original at local x = 2 under a parent at x = 10 gives a copy that stays at world x = 2
        // when worldPositionStays is true.
        if (parent) t->SetParent(parent, worldPositionStays);
    });
}

GameObject* Instantiate(const GameObject* original, Vector3 position, const Quaternion& rotation,
                        Transform* parent) {
    return InstantiateAndPlace(original, [&](Transform* t) {
        // Parent first, because the world position and rotation are converted through it.
        if (parent) t->SetParent(parent, false);
        t->SetPositionAndRotation(position, rotation);
    });
}

}  // namespace platform
