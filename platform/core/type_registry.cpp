/*
 * Keeps the registry of component types under two keys, name and C++ type. The name table owns the
 * entries and the type table points into it; Add fills both together. A new entry has only its
 * name and type, and its functions are left for the caller to set.
 */
#include "platform/core/type_registry.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/component.h"
#include "platform/core/debug.h"

namespace platform {

namespace {
struct Tables {
    // Held by pointer, so entries keep their address when the table grows and references from Add
    // stay valid.
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};
Tables& T() {
    // Built on first use, so types can be registered during static initialisation in whatever
    // order files run.
    static Tables t;
    return t;
}
}  // namespace

ComponentType& TypeRegistry::Add(const std::string& name, std::type_index type) {
    const ComponentType* byName = Find(name);
    const ComponentType* byType = Find(type);
    // The pointers are equal only if this name and type were registered together.
    if (byName && byName == byType) return *T().byName[name];
    if (byName) {
        Debug::LogError("Component name \"" + name + "\" is taken by another type");
        std::abort();
    }
    if (byType) {
        Debug::LogError("Component type \"" + byType->name + "\" cannot take a second name, \"" +
                        name + "\"");
        std::abort();
    }
    auto& slot = T().byName[name];
    slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->type = type;
    T().byType[type] = slot.get();
    return *slot;
}

const ComponentType* TypeRegistry::Find(const std::string& name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::Find(std::type_index type) {
    auto it = T().byType.find(type);
    return it == T().byType.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Of(const Component& c) {
    // Looks up the object's actual type, so an unregistered subclass gives null rather than its
    // base's entry.
    return Find(typeid(c));
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, type] : T().byName) names.push_back(name);
    // Sorted because the hash table's order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
