/*
 * Builds the place text for error messages and resolves file ids to objects. The text comes from
 * the parts that Place guards push and pop, so it is right only while those guards live. Error
 * throws LoadError, so code after a failed check does not run.
 */
#include "platform/scene/load_context.h"

#include "platform/core/game_object.h"

namespace platform {

std::string LoadContext::Where() const {
    std::string where;
    PartKind previous = PartKind::Note;
    for (const Part& part : parts_) {
        // A field after a field or index joins with a dot; elsewhere it starts a new phrase.
        // Component "component Lamp", field "colors", index "2", field "r" give "component Lamp,
        // field colors[2].r".
        bool inField = previous == PartKind::Field || previous == PartKind::Index;
        switch (part.kind) {
            case PartKind::Field:
                where += inField ? "." + part.text
                                 : std::string(where.empty() ? "" : ", ") + "field " + part.text;
                break;
            case PartKind::Index:
                where += "[" + part.text + "]";
                break;
            default:
                where += std::string(where.empty() ? "" : ", ") + part.text;
                break;
        }
        previous = part.kind;
    }
    return where;
}

std::string LoadContext::Location() const {
    std::string where = Where();
    return outer_ + file_ + (where.empty() ? "" : ": " + where);
}

void LoadContext::Error(const std::string& what) const {
    std::string where = Where();
    throw LoadError(outer_ + file_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

GameObject* LoadContext::Find(int64_t id, const std::string& path) const {
    auto it = ids.find(id);
    if (it == ids.end()) Error("no object has the id " + std::to_string(id));
    if (path.empty()) return it->second;
    Transform* t = it->second->transform()->Find(path);
    if (!t) Error("object " + std::to_string(id) + " has no descendant \"" + path + "\"");
    return t->gameObject();
}

}  // namespace platform
