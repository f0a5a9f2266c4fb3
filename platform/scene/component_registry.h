#pragma once
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_copy.h"
#include "platform/core/type_registry.h"
#include "platform/scene/field_reader.h"
#include "platform/scene/field_writer.h"

namespace platform {

namespace detail {
// Programmer error: methods go to a type registered before them.
ComponentType* MutableTypeOf(std::type_index type, const std::string& forMethod);

// Walks a Fields list only to see whether it reaches Component::Fields, which every base's list
// passes on to.
struct BaseChainProbe {
    bool reachedComponent = false;
    template <class F>
    void operator()(const char*, F&) {}
    void ReachedComponentFields() { reachedComponent = true; }
};
// Logs that the type's Fields skips its base's and stops the run.
[[noreturn]] void FieldsSkipBase(const std::string& name);
}  // namespace detail

// Makes the factory, copier, reader and writer of a component type from its one Fields list.
template <class T>
ComponentType& RegisterComponent(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    detail::BaseChainProbe probe;
    std::make_unique<T>()->Fields(probe);
    if (!probe.reachedComponent) detail::FieldsSkipBase(name);
    ComponentType& type = TypeRegistry::Add(name, typeid(T));
    type.create = [] { return std::make_unique<T>(); };
    type.copy = [](const Component& from, Component& to, const RemapTable& remap) {
        auto& target = static_cast<T&>(to);
        CopyVisitor v{reinterpret_cast<const std::byte*>(&static_cast<const T&>(from)),
                      reinterpret_cast<std::byte*>(&target), remap};
        target.Fields(v);
    };
    type.read = [](Component& c, FieldReader& reader) { static_cast<T&>(c).Fields(reader); };
    type.write = [](const Component& c, FieldWriter& writer) {
        const_cast<T&>(static_cast<const T&>(c)).Fields(writer);  // writing only reads
    };
    return type;
}

// A method that Invoke can call by name; T is registered first. Base-class methods work too:
// RegisterMethod<CrewMate>("Die", &Character::Die).
template <class T, class Base>
requires std::derived_from<T, Base>
void RegisterMethod(const std::string& name, void (Base::*method)()) {
    ComponentType* type = detail::MutableTypeOf(typeid(T), name);
    if (!type) return;
    type->methods[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
}

}  // namespace platform
