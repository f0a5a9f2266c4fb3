/*
 * Turns resource paths into loaded objects and keeps one copy of each in a cache shared by the
 * whole process. Assets go through a loader chosen by the asked type, while templates are built by
 * SceneLoader under an inactive holder object. A request looks in the cache first, then checks the
 * path, then touches the disk; failures are not cached, so a later request tries again. Unloading
 * also drops the parsed files that SceneLoader holds, so the next load reads the disk afresh.
 */
#include "platform/scene/resources.h"

#include <filesystem>
#include <map>
#include <unordered_map>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/file_reader.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/text_asset.h"

namespace platform {

namespace {

using AnyLoader = std::function<std::unique_ptr<Object>(const std::string&, std::string&)>;

struct LoaderEntry {
    std::vector<std::string> extensions;
    AnyLoader load;
};

std::unique_ptr<Object> LoadText(const std::string& file, std::string& error) {
    auto asset = std::make_unique<TextAsset>();
    if (!FileReader::ReadText(file, asset->text, error)) return nullptr;
    return asset;
}

struct Cache {
    std::unordered_map<std::type_index, LoaderEntry> loaders{
        {typeid(TextAsset), {{".json", ".txt"}, LoadText}}};
    // The type is part of the key, so one path can be loaded as two types and give two entries. An
    // ordered map is used because std::pair has no standard hash.
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Object>> assets;
    std::unordered_map<std::string, Ref<GameObject>> templates;
    Ref<GameObject> holder;  // inactive parent of every template
};

// Built on first use, so a loader can be registered during static initialization of another source
// file.
Cache& C() {
    static Cache cache;
    return cache;
}

void Fail(const std::string& message, std::string* error) {
    if (error)
        *error = message;
    else
        Debug::LogError(message);
}

bool CheckPath(const std::string& path, std::string* error) {
    if (Resources::IsSafePath(path)) return true;
    Fail("Resources: refused the path \"" + path + "\": it must stay inside the assets folder",
         error);
    return false;
}

}  // namespace

std::string Resources::AssetFolder() {
    return Application::assetPath.empty() ? std::string(SS_ASSET_DIR) : Application::assetPath;
}

std::vector<std::string> Resources::AssetFolders() {
    std::vector<std::string> folders{AssetFolder()};
    folders.insert(folders.end(), Application::extraAssetPaths.begin(),
                   Application::extraAssetPaths.end());
    return folders;
}

std::string Resources::FindFile(const std::string& relativePath) {
    for (const std::string& folder : AssetFolders()) {
        std::string file = folder + "/" + relativePath;
        if (std::filesystem::is_regular_file(file)) return file;
    }
    return AssetFolder() + "/" + relativePath;
}

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos)
        return false;
    // Compares whole path parts: "a/../b" is refused, while "a..b/c" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

// Searches both caches by pointer, so the cost grows with what is loaded. Only a template's root
// matches; one of its children gives an empty path.
std::string Resources::PathOf(const Object* asset) {
    if (!asset) return {};
    for (auto& [key, owned] : C().assets)
        if (owned.get() == asset) return key.second;
    for (auto& [path, root] : C().templates)
        if (root.get() == asset) return path;
    return {};
}

// Registered loaders survive this. The holder is reset as well, and the next LoadTemplate makes a
// new one.
void Resources::UnloadAll() {
    Cache& c = C();
    c.assets.clear();
    for (auto& [path, root] : c.templates) DestroyImmediate(root.get());
    c.templates.clear();
    DestroyImmediate(c.holder.get());
    c.holder = nullptr;
    SceneLoader::ClearCache();
}

void Resources::UnloadTemplate(const std::string& path) {
    Cache& c = C();
    auto it = c.templates.find(path);
    if (it == c.templates.end()) return;
    DestroyImmediate(it->second.get());
    c.templates.erase(it);
    SceneLoader::ForgetFile(FindFile(path + ".prefab.json"));
}

void Resources::AddLoader(std::type_index type, std::vector<std::string> extensions,
                          AnyLoader loader) {
    C().loaders[type] = {std::move(extensions), std::move(loader)};
}

// The order of extensions outranks the order of folders, because FindFile goes through all folders
// for one extension at a time. For a TextAsset, "a.json" in an extra folder is taken before
// "a.txt" in the assets folder.
Object* Resources::LoadAsset(std::type_index type, const std::string& path, std::string* error) {
    Cache& c = C();
    auto key = std::make_pair(type, path);
    if (auto it = c.assets.find(key); it != c.assets.end()) return it->second.get();
    if (!CheckPath(path, error)) return nullptr;
    auto loader = c.loaders.find(type);
    if (loader == c.loaders.end()) {
        Fail("Resources: no loader is registered for the type of \"" + path + "\"", error);
        return nullptr;
    }
    std::string tried;
    for (const std::string& ext : loader->second.extensions) {
        std::string file = FindFile(path + ext);
        tried += (tried.empty() ? "" : ", ") + path + ext;
        // FindFile returns a path even when no folder has the file, so its result has to be tested
        // again here.
        if (!std::filesystem::is_regular_file(file)) continue;
        std::string why;
        std::unique_ptr<Object> asset = loader->second.load(file, why);
        if (!asset) {
            // A file that exists but fails to load ends the search; later extensions are not tried
            // as a fallback.
            Fail("Resources: cannot load \"" + path + "\" from " + file + ": " + why, error);
            return nullptr;
        }
        // "Sounds/Coin" gets the name "Coin".
        asset->name = std::filesystem::path(path).filename().string();
        Object* made = asset.get();
        c.assets[key] = std::move(asset);
        return made;
    }
    std::string folders;
    for (const std::string& folder : AssetFolders())
        folders += (folders.empty() ? "" : ", ") + folder;
    Fail("Resources: no asset \"" + path + "\" (looked for " + tried + " in " + folders + ")",
         error);
    return nullptr;
}

GameObject* Resources::LoadTemplate(const std::string& path, std::string* error) {
    Cache& c = C();
    // An entry whose reference has become empty counts as absent; the template is then built again
    // and the entry overwritten below.
    if (auto it = c.templates.find(path); it != c.templates.end() && it->second)
        return it->second.get();
    if (!CheckPath(path, error)) return nullptr;
    if (!c.holder) {
        c.holder = Scenes::Templates().CreateObject("Templates");
        c.holder->SetActive(false);
    }
    std::string why;
    GameObject* root = SceneLoader::BuildTemplate(path, c.holder->transform(), why);
    if (!root) {
        Fail(why, error);
        return nullptr;
    }
    c.templates[path] = root;
    return root;
}

}  // namespace platform
