#include "platform/scene/component_registry.h"

#include <cstdlib>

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

void FieldsSkipBase(const std::string& name) {
    Debug::LogError("Component type \"" + name +
                    "\": its Fields must call its base class's Fields first");
    std::abort();
}

}  // namespace detail

}  // namespace platform
