/*
 * Turns a pointer to an object into JSON that a file can hold. The object's id within the dump
 * comes first, then the resource path of a loaded asset or template, and last null with a logged
 * error.
 */
#include "platform/scene/field_writer.h"

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/scene/resources.h"

namespace platform {

nlohmann::ordered_json WriteContext::RefJson(const Object* target) const {
    if (!target) return nullptr;
    auto* component = dynamic_cast<const Component*>(target);
    const GameObject* go =
        component ? component->gameObject() : dynamic_cast<const GameObject*>(target);
    // Objects being written first: a dumped template names its own parts by id.
    auto it = go ? ids.find(go) : ids.end();
    if (it == ids.end()) {
        std::string asset = Resources::PathOf(go ? static_cast<const Object*>(go) : target);
        if (!asset.empty()) return {{"asset", asset}};
        Debug::LogError("Dump: a reference to \"" + target->name +
                        "\" points outside the written objects and is written as null");
        return nullptr;
    }
    nlohmann::ordered_json ref = {{"ref", it->second}};
    // A Transform is written as its object's id alone, so it gives the same JSON as a reference to
    // the GameObject itself.
    if (component && !dynamic_cast<const Transform*>(component)) {
        const ComponentType* type = TypeRegistry::Of(*component);
        if (type) ref["component"] = type->name;
    }
    return ref;
}

}  // namespace platform
