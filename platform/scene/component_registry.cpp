#include "platform/scene/component_registry.h"

#include "platform/core/debug.h"

namespace platform {

namespace detail {

ComponentType* MutableTypeOf(std::type_index type, const std::string& forMethod) {
    // The registry hands out const views; registration is the one place that adds to a type.
    auto* found = const_cast<ComponentType*>(TypeRegistry::Find(type));
    if (!found)
        Debug::LogError("RegisterMethod " + forMethod +
                        ": register the component type before its methods");
    return found;
}

}  // namespace detail

}  // namespace platform
