#pragma once
#include "platform/core/component.h"

namespace platform {

class GameObject;

// What the groups above an element add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades, disables and hides from the pointer everything below it. Groups multiply down the
// tree until one that ignores its parents' groups.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

    // This group applied below the groups above it.
    GroupState Combine(GroupState outer) const;
    // The enabled groups on the object and its ancestors taken together.
    static GroupState StateOf(const GameObject* object);
};

}  // namespace platform
