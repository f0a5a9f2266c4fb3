/*
 * Turns object trees into JSON in two passes. Number first walks the trees and gives each object
 * its id, then ObjectJson writes the objects in that same order. The passes must stay apart
 * because a field or parent link may refer to an object that comes later, and its id has to be
 * known by then. The ids travel in the WriteContext, which value and field writing also receive.
 */
#include "platform/scene/scene_writer.h"

#include <fstream>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/type_registry.h"
#include "platform/scene/field_writer.h"

namespace platform {

namespace {

using nlohmann::ordered_json;

// A parent is numbered before its children, from 1: roots A (with child B, which has child C) and
// D get A 1, B 2, C 3, D 4.
void Number(const GameObject* go, WriteContext& ctx, std::vector<const GameObject*>& order) {
    ctx.ids[go] = static_cast<int64_t>(order.size()) + 1;
    order.push_back(go);
    for (Transform* child : go->transform()->children()) Number(child->gameObject(), ctx, order);
}

ordered_json ObjectJson(const GameObject* go, const WriteContext& ctx) {
    ordered_json o;
    o["id"] = ctx.ids.at(go);
    o["name"] = go->name;
    o["tag"] = go->tag;
    const std::string& layerName = Layers::LayerToName(go->layer);
    // A layer without a name is written as its number, so it is not lost.
    o["layer"] = layerName.empty() ? ordered_json(go->layer) : ordered_json(layerName);
    o["active"] = go->activeSelf();
    Transform* parent = go->transform()->parent();
    // A parent outside the written trees has no id, so a dumped subtree's top object gets a null
    // parent.
    auto p = parent ? ctx.ids.find(parent->gameObject()) : ctx.ids.end();
    o["parent"] = p == ctx.ids.end() ? ordered_json(nullptr) : ordered_json(p->second);
    const Transform* t = go->transform();
    o["transform"] = {{"position", WriteValue(t->localPosition(), ctx)},
                      {"euler", WriteValue(t->localEulerAngles(), ctx)},
                      {"scale", WriteValue(t->localScale(), ctx)}};
    auto components = ordered_json::array();
    for (auto& c : go->components()) {
        // The transform already has its own key above, so it is kept out of the component list.
        if (c.get() == t) continue;
        const ComponentType* type = TypeRegistry::Of(*c);
        if (!type || !type->write) {
            Debug::LogError("Dump: a component of \"" + go->name +
                            "\" has no registered type and is left out");
            continue;
        }
        FieldWriter writer(ctx);
        type->write(*c, writer);
        components.push_back({{"type", type->name}, {"fields", std::move(writer.fields())}});
    }
    o["components"] = std::move(components);
    return o;
}

}  // namespace

ordered_json SceneWriter::Dump(const std::vector<GameObject*>& roots) {
    WriteContext ctx;
    std::vector<const GameObject*> order;
    // Null roots are skipped and use up no id.
    for (const GameObject* root : roots)
        if (root) Number(root, ctx, order);
    auto objects = ordered_json::array();
    for (const GameObject* go : order) objects.push_back(ObjectJson(go, ctx));
    return {{"objects", std::move(objects)}};
}

bool SceneWriter::Save(const std::string& file, const std::vector<GameObject*>& roots,
                       std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Dump(roots).dump(2) << '\n';
    if (out.good()) return true;
    std::string message = "Save: cannot write " + file;
    if (error)
        *error = message;
    else
        Debug::LogError(message);
    return false;
}

}  // namespace platform
