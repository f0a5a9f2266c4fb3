/*
 * Folds the enabled groups on an object and its ancestors into one state, collecting them from the
 * inside out and then combining them from the outside in.
 */
#include "platform/ui/canvas_group.h"

#include <vector>

#include "platform/core/game_object.h"

namespace platform {

GroupState CanvasGroup::Combine(GroupState outer) const {
    GroupState base = ignoreParentGroups ? GroupState{} : outer;
    return {base.alpha * alpha, base.interactable && interactable,
            base.blocksRaycasts && blocksRaycasts};
}

GroupState CanvasGroup::StateOf(const GameObject* object) {
    std::vector<const CanvasGroup*> chain;
    bool stop = false;
    for (Transform* t = object ? object->transform() : nullptr; t && !stop; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            chain.push_back(g);
            // Ends the climb after this object, whose remaining groups still count.
            stop = stop || g->ignoreParentGroups;
        }
    }
    GroupState state;
    // Two nested groups at alpha 0.5 give 0.25.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = (*it)->Combine(state);
    return state;
}

}  // namespace platform
