/*
 * Builds game objects from JSON scene and template files, in two passes. The first creates the
 * objects with their components and nested templates, links parents, and only queues the component
 * fields; the second reads those fields once the whole tree exists. Both passes share one Build
 * record, and any exception ends in Run, which destroys what the record lists and returns a single
 * message. Parsed files stay in a cache keyed by file name, and a stack of files being built
 * catches templates that nest in a cycle.
 */
#include "platform/scene/scene_loader.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/file_reader.h"
#include "platform/core/json_depth.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/resources.h"

namespace platform {

namespace {

using nlohmann::json;
using Kind = LoadContext::PartKind;
using Doc = std::shared_ptr<const json>;

// A component whose fields are read in the second pass. The fields pointer leads into a parsed
// document and ctx into Build::contexts, so both must outlive the queue. The place is a copy,
// because the guards that marked it are gone by then.
struct PendingRead {
    Component* component;
    const ComponentType* type;
    const json* fields;
    LoadContext* ctx;
    std::vector<LoadContext::Part> place;
};

// One load: what it made (to undo on failure) and the fields still to read.
struct Build {
    Scene& scene;
    std::vector<Ref<GameObject>> created;
    std::deque<LoadContext> contexts;  // stable addresses: reads point at them
    // Holds nested documents for as long as reads point into them, even if the cache entry is
    // dropped meanwhile.
    std::vector<Doc> docs;
    // Read in the order queued. A nested template queues its own fields before the instance queues
    // its overrides, so the override is applied last.
    std::vector<PendingRead> reads;
};

struct InProgressFile {
    std::string file;
    std::string label;
};

// Files being built now, outermost first; meeting one again is a cycle.
std::vector<InProgressFile>& InProgress() {
    static std::vector<InProgressFile> files;
    return files;
}

// Compares the names as text, so the same file must be spelled the same way each time; template
// builds take theirs from TemplateFile.
bool IsInProgress(const std::string& file) {
    auto& open = InProgress();
    return std::any_of(open.begin(), open.end(), [&](const auto& f) { return f.file == file; });
}

// Removes the last entry, so guards must end in reverse order of their start, as scopes do. This
// also happens when an exception passes through, which keeps the shared list right after a failed
// load.
class InProgressGuard {
public:
    InProgressGuard(std::string file, std::string label) {
        InProgress().push_back({std::move(file), std::move(label)});
    }
    ~InProgressGuard() { InProgress().pop_back(); }
    InProgressGuard(const InProgressGuard&) = delete;
    InProgressGuard& operator=(const InProgressGuard&) = delete;
};

// The file of a template by its resource path ("Props/Crate").
std::string TemplateFile(const std::string& path) {
    return Resources::FindFile(path + ".prefab.json");
}

struct TemplateFormat {
    std::vector<std::string> extensions;
    SceneLoader::TemplateBuilder build;
};

std::vector<TemplateFormat>& Formats() {
    static std::vector<TemplateFormat> formats;
    return formats;
}

// The format that builds a template path with no template file of its own, if any file of
// one is there.
const TemplateFormat* OtherFormat(const std::string& path) {
    std::error_code ec;  // a file that cannot be looked at counts as missing
    // A ".prefab.json" file wins over the registered formats. Null also comes back when no file
    // exists at all, and callers then go on with the JSON route.
    if (std::filesystem::exists(TemplateFile(path), ec)) return nullptr;
    // The first registered format with a matching file is used. The returned pointer leads into
    // the Formats vector, so it must not be kept: registering another format can move the entries.
    for (const TemplateFormat& f : Formats())
        for (const std::string& ext : f.extensions)
            if (std::filesystem::is_regular_file(Resources::FindFile(path + ext), ec)) return &f;
    return nullptr;
}

// Nothing compares an entry with the disk, so a changed file is seen only after ClearCache or
// ForgetFile.
std::unordered_map<std::string, Doc>& Docs() {
    static std::unordered_map<std::string, Doc> docs;
    return docs;
}

Doc Parse(const std::string& text, const std::string& file, const std::string& prefix) {
    // Runs on the raw text, so a document nested too deeply never reaches json::parse.
    if (std::string deep = JsonDepth::Check(text); !deep.empty())
        throw LoadError(prefix + file + ": " + deep);
    try {
        return std::make_shared<const json>(json::parse(text));
    } catch (const json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // If the message has no "column", the inner find gives npos, the outer one finds nothing
        // from there, and the message stays whole.
        if (auto colon = what.find(": ", what.find("column")); colon != std::string::npos)
            what = what.substr(colon + 2);  // the library's own position prefix
        throw LoadError(prefix + file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                        ": not valid JSON: " + what);
    }
}

Doc ReadDoc(const std::string& file, const std::string& prefix) {
    if (auto it = Docs().find(file); it != Docs().end()) return it->second;
    std::string text, error;
    if (!FileReader::ReadText(file, text, error)) throw LoadError(prefix + file + ": " + error);
    Doc doc = Parse(text, file, prefix);
    // Stored only after a successful parse, so a file that failed is read again next time.
    Docs()[file] = doc;
    return doc;
}

// Turns a misspelled key into an error instead of ignoring it. The value must already be known to
// be an object, since key() throws on the iterators of other JSON types.
void CheckKeys(const json& e, std::initializer_list<const char*> allowed, const LoadContext& ctx) {
    for (auto it = e.begin(); it != e.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&](const char* k) { return it.key() == k; }))
            ctx.Error("unknown key \"" + it.key() + "\"");
}

// An absent key gives nullptr, but a key holding JSON null gives a pointer to that null; callers
// tell the two apart where it matters. The pointer is good only while the document lives.
const json* Member(const json& e, const char* key) {
    auto it = e.find(key);
    return it == e.end() ? nullptr : &*it;
}

// Keys that are absent leave the current value alone, so an instance that gives only "position"
// keeps the rotation and scale of its template.
void ApplyTransform(Transform* t, const json& j, LoadContext& ctx) {
    LoadContext::Place place(ctx, Kind::Field, "transform");
    codec::CheckObject(j, ctx);
    CheckKeys(j, {"position", "euler", "scale"}, ctx);
    // Shared by the three reads below; each setter runs only when its own read has just filled it.
    Vector3 v;
    auto read = [&](const char* key) {
        const json* m = Member(j, key);
        if (!m) return false;
        LoadContext::Place field(ctx, Kind::Field, key);
        ReadValue(*m, v, ctx);
        return true;
    };
    if (read("position")) t->set_localPosition(v);
    if (read("euler")) t->set_localEulerAngles(v);
    if (read("scale")) t->set_localScale(v);
}

int ReadLayer(const json& j, const LoadContext& ctx) {
    if (!j.is_string()) return static_cast<int>(codec::ReadInteger(j, 0, Layers::Count - 1, ctx));
    int layer = Layers::NameToLayer(j.get<std::string>());
    if (layer < 0) ctx.Error("unknown layer " + j.dump());
    return layer;
}

// The keys an object, a template instance and an override share.
void ApplyObjectKeys(GameObject* go, const json& e, LoadContext& ctx) {
    // Opens the place around the read, so that an error names the key. An absent key changes
    // nothing.
    auto at = [&](const char* key, auto apply) {
        if (const json* m = Member(e, key)) {
            LoadContext::Place place(ctx, Kind::Field, key);
            apply(*m);
        }
    };
    at("name", [&](const json& j) { go->name = codec::ReadString(j, ctx); });
    at("tag", [&](const json& j) { go->tag = codec::ReadString(j, ctx); });
    at("layer", [&](const json& j) { go->layer = ReadLayer(j, ctx); });
    at("active", [&](const json& j) { go->SetActive(codec::ReadBool(j, ctx)); });
    // Does not go through the helper above because ApplyTransform marks the "transform" place
    // itself; doing both would name it twice.
    if (const json* t = Member(e, "transform")) ApplyTransform(go->transform(), *t, ctx);
}

// Checks the shape now but leaves the values for ReadFields. It stores the address of the fields,
// so they must belong to a document that lives until then.
void QueueRead(Component* c, const ComponentType* type, const json& fields, LoadContext& ctx,
               Build& b) {
    codec::CheckObject(fields, ctx);
    b.reads.push_back({c, type, &fields, &ctx, ctx.parts()});
}

// "object 7 \"Body\"", or "object #3" (its place in the list) without a usable id.
std::string ObjectLabel(const json& e, size_t index) {
    // The label is made before the entry has been checked, as it is part of the place that check
    // reports; it must therefore cope with any JSON value.
    const json* id = e.is_object() ? Member(e, "id") : nullptr;
    const json* name = e.is_object() ? Member(e, "name") : nullptr;
    std::string label =
        "object " + (id && id->is_number_integer() ? id->dump() : "#" + std::to_string(index));
    if (name && name->is_string()) label += " " + name->dump();
    return label;
}

std::string ComponentLabel(const json& ce, size_t index) {
    const json* type = ce.is_object() ? Member(ce, "type") : nullptr;
    return type && type->is_string() ? "component " + type->get<std::string>()
                                     : "component #" + std::to_string(index);
}

// Declared ahead because the calls are mutually recursive: NestTemplate calls it, and it reaches
// NestTemplate through BuildInstance.
std::vector<GameObject*> BuildFile(const json& doc, LoadContext& ctx, Transform* parent, Build& b);

// Called before an object is made, so the list never grows past the limit. The count covers the
// whole Build, nested files included; a template built by another format adds one, for its root.
void CountObject(const LoadContext& ctx, const Build& b) {
    if (b.created.size() >= SceneLoader::kMaxObjects)
        ctx.Error("the file makes more than " + std::to_string(SceneLoader::kMaxObjects) +
                  " objects with its nested templates");
}

// Builds the template afresh in the scene being loaded rather than copying the one Resources may
// hold. It works on the caller's Build, so its objects are undone and its fields read together
// with everything else.
GameObject* NestTemplate(const std::string& path, LoadContext& outer, Build& b) {
    if (!Resources::IsSafePath(path))
        outer.Error("refused the template path \"" + path +
                    "\": it must stay inside the assets folder");
    if (const TemplateFormat* format = OtherFormat(path)) {
        CountObject(outer, b);
        std::string why;
        GameObject* root = format->build(path, b.scene, why);
        if (!root) outer.Error("template \"" + path + "\": " + why);
        b.created.push_back(root);
        return root;
    }
    std::string file = TemplateFile(path);
    // Has to come before the file is built, as this is what ends the recursion. If template A
    // nests B and B nests A, the message shows "A -> B -> A".
    if (IsInProgress(file)) {
        std::string chain;
        for (const auto& f : InProgress()) chain += f.label + " -> ";
        outer.Error("templates nest in a cycle: " + chain + path);
    }
    // Carries the outer place into the inner context, so an error deep in a template also tells
    // which instance led there.
    std::string prefix = outer.Location() + ", template \"" + path + "\": ";
    b.docs.push_back(ReadDoc(file, prefix));
    LoadContext& inner = b.contexts.emplace_back(file, prefix);
    InProgressGuard guard(file, path);
    // The root gets no parent here; the outer BuildFile links it later from the instance's own
    // "parent". More documents may be added during this call, but the JSON itself does not move,
    // as the vector holds only shared pointers to it.
    std::vector<GameObject*> roots = BuildFile(*b.docs.back(), inner, nullptr, b);
    if (roots.size() != 1)
        inner.Error("a template has one root object; this file has " +
                    std::to_string(roots.size()));
    return roots.front();
}

// A key is one of three kinds: an object key, applied at the end by ApplyObjectKeys; "children",
// which recurses; or else the name of a component type.
void ApplyOverrides(GameObject* go, const json& o, LoadContext& ctx, Build& b) {
    codec::CheckObject(o, ctx);
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        if (key == "name" || key == "tag" || key == "layer" || key == "active" ||
            key == "transform")
            continue;
        if (key == "children") {
            LoadContext::Place place(ctx, Kind::Note, "children");
            codec::CheckObject(*it, ctx);
            for (auto child = it->begin(); child != it->end(); ++child) {
                // Works because NestTemplate has already linked the parents inside the instance.
                Transform* t = go->transform()->Find(child.key());
                if (!t) ctx.Error("the instance has no child \"" + child.key() + "\"");
                LoadContext::Place at(ctx, Kind::Note, "\"" + child.key() + "\"");
                ApplyOverrides(t->gameObject(), *child, ctx, b);
            }
            continue;
        }
        const ComponentType* type = TypeRegistry::Find(key);
        if (!type) ctx.Error("unknown override \"" + key + "\"");
        auto& list = go->components();
        // Matches the exact dynamic type, so a component of a derived class is not found under its
        // base's name. With two components of the same type, the first one is overridden.
        auto c = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& x) {
            const Component& component = *x;
            return std::type_index(typeid(component)) == type->type;
        });
        if (c == list.end()) ctx.Error("the instance has no " + key + " to override");
        LoadContext::Place place(ctx, Kind::Component, "override of " + key);
        QueueRead(c->get(), type, *it, ctx, b);
    }
    ApplyObjectKeys(go, o, ctx);
}

GameObject* BuildInstance(const json& e, LoadContext& ctx, Build& b) {
    CheckKeys(
        e, {"id", "parent", "prefab", "overrides", "name", "tag", "layer", "active", "transform"},
        ctx);
    std::string path;
    {
        // The place ends with this block, so errors from NestTemplate are reported at the object
        // and not at its "prefab" key. BuildFile sends only entries that have the key, which the
        // const operator[] requires.
        LoadContext::Place place(ctx, Kind::Field, "prefab");
        path = codec::ReadString(e["prefab"], ctx);
    }
    GameObject* root = NestTemplate(path, ctx, b);
    // Applied before the overrides, which therefore win: with "name" as "A" here and "B" in
    // "overrides", the object ends up as "B".
    ApplyObjectKeys(root, e, ctx);
    if (const json* o = Member(e, "overrides")) {
        LoadContext::Place place(ctx, Kind::Note, "overrides");
        ApplyOverrides(root, *o, ctx, b);
    }
    return root;
}

GameObject* BuildPlain(const json& e, LoadContext& ctx, Build& b) {
    CheckKeys(e, {"id", "name", "tag", "layer", "active", "parent", "transform", "components"},
              ctx);
    CountObject(ctx, b);
    GameObject* go = b.scene.CreateObject();
    // Recorded before anything that can throw, so that Run can destroy the object if a later key
    // is bad.
    b.created.push_back(go);
    ApplyObjectKeys(go, e, ctx);
    const json* components = Member(e, "components");
    if (!components) return go;
    if (!components->is_array())
        ctx.Error("\"components\" takes an array, got " + codec::Describe(*components));
    for (size_t k = 0; k < components->size(); ++k) {
        const json& ce = (*components)[k];
        LoadContext::Place place(ctx, Kind::Component, ComponentLabel(ce, k));
        codec::CheckObject(ce, ctx);
        CheckKeys(ce, {"type", "fields"}, ctx);
        const json* typeName = Member(ce, "type");
        if (!typeName) ctx.Error("a component needs a \"type\"");
        const ComponentType* type = TypeRegistry::Find(codec::ReadString(*typeName, ctx));
        // A registered type without a create function cannot be made from a file, yet
        // ApplyOverrides still accepts it for a component that exists.
        if (!type || !type->create) ctx.Error("unknown component type " + typeName->dump());
        // Attached at once though its fields wait, so all components exist when the first field is
        // read. Without "fields" no read is queued, and the component stays as create made it.
        Component* c = go->Attach(type->create());
        if (const json* fields = Member(ce, "fields")) QueueRead(c, type, *fields, ctx, b);
    }
    return go;
}

std::vector<GameObject*> BuildFile(const json& doc, LoadContext& ctx, Transform* parent, Build& b) {
    if (!doc.is_object()) ctx.Error("expected an object holding \"objects\"");
    CheckKeys(doc, {"objects"}, ctx);
    const json* objects = Member(doc, "objects");
    if (!objects || !objects->is_array()) ctx.Error("expected an \"objects\" array");

    // What the second loop needs to link an object: no parentId means a root, and place lets a
    // parent error still name the object.
    struct Made {
        GameObject* go;
        std::optional<int64_t> parentId;
        std::vector<LoadContext::Part> place;
    };
    std::vector<Made> made;
    for (size_t i = 0; i < objects->size(); ++i) {
        const json& e = (*objects)[i];
        LoadContext::Place place(ctx, Kind::Object, ObjectLabel(e, i));
        codec::CheckObject(e, ctx);
        const json* idValue = Member(e, "id");
        if (!idValue) ctx.Error("an object needs an \"id\"");
        int64_t id = codec::ReadInteger(*idValue, INT64_MIN, INT64_MAX, ctx);
        // Ids are kept per context, so a nested template may use the same numbers as the file
        // around it.
        if (ctx.ids.count(id)) ctx.Error("the id " + std::to_string(id) + " is used twice");
        GameObject* go = Member(e, "prefab") ? BuildInstance(e, ctx, b) : BuildPlain(e, ctx, b);
        // For an instance, the id stands for the root of the nested template.
        ctx.ids[id] = go;
        std::optional<int64_t> parentId;
        // A null parent means the same as none.
        if (const json* p = Member(e, "parent"); p && !p->is_null()) {
            LoadContext::Place field(ctx, Kind::Field, "parent");
            parentId = codec::ReadInteger(*p, INT64_MIN, INT64_MAX, ctx);
        }
        made.push_back({go, parentId, ctx.parts()});
    }

    // Parents may come later in the file than their children.
    std::vector<GameObject*> roots;
    for (const Made& m : made) {
        if (!m.parentId) {
            roots.push_back(m.go);
            if (parent) m.go->transform()->SetParent(parent, false);
            continue;
        }
        ctx.set_parts(m.place);
        LoadContext::Place field(ctx, Kind::Field, "parent");
        Transform* p = ctx.Find(*m.parentId)->transform();
        // Links are made one by one, so each test sees the earlier ones. If 1 has parent 2 and 2
        // has parent 1, the first link is made; the second is refused because 1 is already under
        // 2.
        if (p->IsChildOf(m.go->transform()))
            ctx.Error("the parent " + std::to_string(*m.parentId) + " would make a loop");
        m.go->transform()->SetParent(p, false);
    }
    // Clears the place restored for the last object, so a later complaint about the number of
    // roots does not name it.
    ctx.set_parts({});
    return roots;
}

// Must run after the outermost BuildFile, when objects, ids and parents are all in place. Each
// read first restores its place, so errors point to the component it was queued for.
void ReadFields(Build& b) {
    for (const PendingRead& r : b.reads) {
        r.ctx->set_parts(r.place);
        FieldReader reader(*r.fields, *r.ctx);
        r.type->read(*r.component, reader);
        // Comes after the read, because only then is it known which keys the type took.
        reader.CheckAllUsed();
    }
}

// Builds in one batch; on any fault, undoes everything and returns the message.
LoadResult Run(const std::string& file, const std::string& label, const std::string& prefix,
               const std::function<Doc()>& doc, Scene& scene, Transform* parent, bool oneRoot) {
    LoadResult result;
    Build b{scene};
    {
        ActivationBatch batch;
        try {
            // Keeps the document alive through ReadFields; for LoadText this is its only owner, as
            // that text is not cached.
            Doc d = doc();
            LoadContext& ctx = b.contexts.emplace_back(file, prefix);
            // Lasts through ReadFields too, so a template asked for through Resources while fields
            // are read also meets the cycle check.
            InProgressGuard guard(file, label);
            result.roots = BuildFile(*d, ctx, parent, b);
            if (oneRoot && result.roots.size() != 1)
                ctx.Error("a template has one root object; this file has " +
                          std::to_string(result.roots.size()));
            ReadFields(b);
        } catch (const LoadError& e) {
            // A LoadError already carries its file and place; other exceptions get the prefix and
            // file name added below.
            result.error = e.what();
        } catch (const std::exception& e) {
            result.error = prefix + file + ": " + e.what();
        }
        if (!result.ok()) {
            // Covers nested objects as well as roots. The roots are then cleared so that the
            // caller gets no pointers to destroyed objects.
            for (Ref<GameObject>& go : b.created) DestroyImmediate(go.get());
            result.roots.clear();
        }
    }
    // Waits until the fields are read and the roots hang under their parent. After a failure the
    // list is empty and nothing happens.
    for (GameObject* root : result.roots) root->PropagateActivity();
    return result;
}

// Used by the two public loads. BuildTemplate hands its message back instead, since Resources
// decides whether to log it or pass it on.
LoadResult Logged(LoadResult result) {
    if (!result.ok()) Debug::LogError(result.error);
    return result;
}

}  // namespace

LoadResult SceneLoader::LoadFile(const std::string& file, Scene& scene, Transform* parent) {
    return Logged(Run(
        file, file, "", [&] { return ReadDoc(file, ""); }, scene, parent, false));
}

// Parses the text on each call and leaves the document cache alone; the file name serves for
// messages and the cycle check.
LoadResult SceneLoader::LoadText(const std::string& text, const std::string& file, Scene& scene,
                                 Transform* parent) {
    return Logged(Run(
        file, file, "", [&] { return Parse(text, file, ""); }, scene, parent, false));
}

GameObject* SceneLoader::BuildTemplate(const std::string& path, Transform* holder,
                                       std::string& error) {
    if (const TemplateFormat* format = OtherFormat(path)) {
        GameObject* root = nullptr;
        {
            ActivationBatch batch;
            root = format->build(path, Scenes::Templates(), error);
            // Put under the holder before PropagateActivity runs, so the holder's inactive state
            // already counts by then.
            if (root) root->transform()->SetParent(holder, false);
        }
        if (!root) {
            error = "template \"" + path + "\": " + error;
            return nullptr;
        }
        root->PropagateActivity();
        return root;
    }
    std::string file = TemplateFile(path);
    // Catches a cycle that comes back in through Resources::LoadTemplate; nesting inside files is
    // caught in NestTemplate.
    if (IsInProgress(file)) {
        error = "template \"" + path + "\" is asked for while it is being built (a cycle)";
        return nullptr;
    }
    std::string prefix = "template \"" + path + "\": ";
    LoadResult r = Run(
        file, path, prefix, [&] { return ReadDoc(file, prefix); }, Scenes::Templates(), holder,
        true);
    error = r.error;
    // The load was run with oneRoot set, so success means there is exactly one root to return.
    return r.ok() ? r.roots.front() : nullptr;
}

void SceneLoader::ClearCache() {
    Docs().clear();
}

// The name must be spelled as it was when read; one that is not cached is ignored.
void SceneLoader::ForgetFile(const std::string& file) {
    Docs().erase(file);
}

void SceneLoader::RegisterTemplateFormat(std::vector<std::string> extensions,
                                         TemplateBuilder build) {
    auto& formats = Formats();
    // Lists are equal only with the same extensions in the same order: {".a", ".b"} and {".b",
    // ".a"} are two formats. A replaced builder keeps its position, and so its rank in
    // OtherFormat.
    auto same = std::find_if(formats.begin(), formats.end(),
                             [&](const TemplateFormat& f) { return f.extensions == extensions; });
    if (same != formats.end())
        same->build = std::move(build);  // registering again (each test sets its types up)
    else
        formats.push_back({std::move(extensions), std::move(build)});
}

}  // namespace platform
