/*
 * Calls a component's method by name for a UI event. Calls without an argument go through the type
 * registry, those with a bool through a table that RegisterBoolMethod fills.
 */
#include "game/ui/ui_event.h"

#include <map>
#include <typeindex>
#include <utility>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace game {

using namespace platform;

namespace {

using BoolMethod = std::function<void(Component&, bool)>;

std::map<std::pair<std::type_index, std::string>, BoolMethod>& BoolMethods() {
    // Created on first use, so registration works even from static initialisers that run before
    // this unit's own.
    static std::map<std::pair<std::type_index, std::string>, BoolMethod> methods;
    return methods;
}

void ReportUnknown(const UICall& call, Component& target) {
    Debug::LogError("UI event: " + target.TypeName() + " on \"" + target.gameObject()->name +
                    "\" has no method \"" + call.method + "\"");
}

}  // namespace

void RegisterBoolMethod(std::type_index type, const std::string& name, BoolMethod method) {
    // Registering the same type and name again replaces the earlier method.
    BoolMethods()[{type, name}] = std::move(method);
}

namespace detail {

void CallBound(const UICall& call) {
    Component* target = call.target.get();
    // A missing target is skipped silently, while an unknown method is logged.
    if (!target) return;
    const ComponentType* type = TypeRegistry::Of(*target);
    if (!type) return ReportUnknown(call, *target);
    auto it = type->methods.find(call.method);
    if (it == type->methods.end()) return ReportUnknown(call, *target);
    it->second(*target);
}

void CallBound(const UICall& call, bool value) {
    Component* target = call.target.get();
    if (!target) return;
    Component& component = *target;
    // Keyed by the object's run-time type, so a method registered for a base class isn't found for
    // a derived one.
    auto it = BoolMethods().find({typeid(component), call.method});
    if (it == BoolMethods().end()) return ReportUnknown(call, component);
    it->second(component, value);
}

}  // namespace detail

}  // namespace game
