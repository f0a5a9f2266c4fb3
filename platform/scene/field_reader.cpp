/*
 * Holds the untemplated half of field reading: the unknown-key check, the shape checks, enum
 * lookup and the steps that turn a reference into an object or component. The templates in the
 * header call these and add what depends on the field's type. For a reference, ParseRef checks the
 * form first, then ResolveRefObject finds the object, and FindComponentNamed runs if a component
 * was named. Failures go to ctx.Error, which does not return.
 */
#include "platform/scene/field_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/core/type_registry.h"

namespace platform {

using nlohmann::json;

FieldReader::FieldReader(const json& fields, LoadContext& ctx) : fields_(fields), ctx_(ctx) {}

// Call it after the type's Fields has run, since it compares keys with the names collected there.
// Had Fields visited just "time", a key "tme" would stop the load here.
void FieldReader::CheckAllUsed() const {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        bool known = std::any_of(visited_.begin(), visited_.end(),
                                 [&](const char* name) { return it.key() == name; });
        if (!known) ctx_.Error("unknown field \"" + it.key() + "\"");
    }
}

namespace codec {

void CheckArray(const json& j, const LoadContext& ctx) {
    if (!j.is_array()) ctx.Error("expected an array, got " + Describe(j));
}

void CheckArrayLength(const json& j, size_t length, const LoadContext& ctx) {
    if (!j.is_array() || j.size() != length)
        ctx.Error("expected an array of " + std::to_string(length) + ", got " + Describe(j));
}

void CheckObject(const json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.Error("expected an object, got " + Describe(j));
}

// A value that is neither text nor number leaves found at end and gets the same error as an
// unknown name. If two entries share a value, the first one matches.
int ReadEnum(const json& j, const EnumEntry* items, size_t count, const LoadContext& ctx) {
    const EnumEntry* end = items + count;
    const EnumEntry* found = end;
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        found = std::find_if(items, end, [&](const EnumEntry& e) { return e.name == name; });
    } else if (j.is_number()) {
        // Numbers go through the checked read before the lookup, so 1.5 is reported as not whole
        // and 1.0 can match the entry with value 1.
        int64_t v = ReadInteger(j, INT32_MIN, INT32_MAX, ctx);
        found = std::find_if(items, end, [&](const EnumEntry& e) { return e.value == v; });
    }
    if (found == end) {
        std::string names;
        for (const EnumEntry* e = items; e != end; ++e)
            names += (names.empty() ? "" : ", ") + std::string(e->name);
        ctx.Error("expected one of " + names + ", got " + Describe(j));
    }
    return found->value;
}

RefTarget ParseRef(const json& j, const LoadContext& ctx) {
    const char* form = "expected null, {\"ref\": id} or {\"asset\": path}, got ";
    if (!j.is_object()) ctx.Error(form + Describe(j));
    RefTarget parsed;
    // An id of 0 is also the default, so a flag records whether "ref" was present.
    bool hasRef = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "ref") {
            hasRef = true;
            parsed.id = ReadInteger(*it, INT64_MIN, INT64_MAX, ctx);
        } else if (key == "component") {
            parsed.component = ReadString(*it, ctx);
        } else if (key == "path") {
            parsed.path = ReadString(*it, ctx);
        } else if (key == "asset") {
            parsed.asset = ReadString(*it, ctx);
        } else {
            ctx.Error("unknown key \"" + key + "\" in a reference");
        }
    }
    // Exactly one form must be given. {"ref": 5, "asset": "a"} compares true with true and {}
    // compares false with false, so both fail; an empty asset text counts as absent.
    if (hasRef == !parsed.asset.empty()) ctx.Error(form + j.dump());
    if (!parsed.asset.empty() && !parsed.path.empty())
        ctx.Error("\"path\" goes with \"ref\", not with \"asset\"");
    return parsed;
}

GameObject* ResolveRefObject(const RefTarget& parsed, LoadContext& ctx) {
    if (parsed.asset.empty()) return ctx.Find(parsed.id, parsed.path);
    std::string error;
    GameObject* root = Resources::Load<GameObject>(parsed.asset, &error);
    if (!root) ctx.Error(error);
    return root;
}

Component* FindComponentNamed(GameObject* go, const std::string& typeName, const LoadContext& ctx) {
    // Transform comes from the object's own accessor, ahead of the registry lookup and component
    // search.
    if (typeName == "Transform") return go->transform();
    const ComponentType* type = TypeRegistry::Find(typeName);
    if (!type) ctx.Error("unknown component type \"" + typeName + "\"");
    for (auto& c : go->components()) {
        Component& component = *c;
        // The runtime type must match exactly, so naming a base type does not find a component of
        // a derived type.
        if (std::type_index(typeid(component)) == type->type) return &component;
    }
    ctx.Error("object \"" + go->name + "\" has no " + typeName);
}

void WrongComponent(GameObject* go, const LoadContext& ctx) {
    ctx.Error("object \"" + go->name + "\" has no component of the type this field holds");
}

}  // namespace codec

}  // namespace platform
