/*
 * Answers component queries through the owning game object and keeps a behaviour's enabled flag in
 * step with the engine's call lists and its OnEnable and OnDisable calls.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace platform {

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->tag == t;
}

const std::string& Component::TypeName() const {
    static const std::string none;
    const ComponentType* type = TypeRegistry::Of(*this);
    return type ? type->name : none;
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* go = gameObject();
    // Here just the flag changes; no callback runs and the engine's lists stay as they are.
    if (!go || !go->activeInHierarchy() || Engine::activationSuspended()) return;
    if (value && !enabledInHierarchy_) {
        // Set before OnEnable runs, so a nested set_enabled(false) inside it finds the pair open
        // and closes it.
        enabledInHierarchy_ = true;
        Engine::OnEnabled(this);
        OnEnable();
    } else if (!value && enabledInHierarchy_) {
        enabledInHierarchy_ = false;
        Engine::OnDisabled(this);
        OnDisable();
    }
}

}  // namespace platform
