#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class Object;
class FieldReader;  // scene files fill fields through these (platform/scene)
class FieldWriter;

// Maps objects of an original tree to their copies while a tree is instantiated.
class RemapTable {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// What the engine knows of a component type: its name, how to make, copy, read and write one,
// and the methods that can be called by name.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(const Component& from, Component& to, const RemapTable&)> copy;
    std::function<void(Component&, FieldReader&)> read;
    std::function<void(const Component&, FieldWriter&)> write;
    std::unordered_map<std::string, std::function<void(Component&)>> methods;
};

class TypeRegistry {
public:
    // Adding a type again under its own name returns its entry. A name that another type holds,
    // or a second name for a type, is a programmer's mistake: it is logged and stops the run,
    // since the files and copies of the first type would be made by the second.
    static ComponentType& Add(const std::string& name, std::type_index type);
    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index type);
    static const ComponentType* Of(const Component& c);
    static std::vector<std::string> Names();
};

}  // namespace platform
