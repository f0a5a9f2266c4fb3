#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class GameObject;

// Assets by path under the assets folder, without extension ("Sounds/Coin" finds Sounds/Coin.wav
// through the loader of the asked type). Each asset is loaded once and owned here.
// Templates ("StageLevel/Level_7" → StageLevel/Level_7.prefab.json) live in the template scene,
// inactive, and are copied with Instantiate.
class Resources {
public:
    // Logs an error naming the path and returns nullptr when the asset is missing or bad.
    template <class T>
    static T* Load(const std::string& path) {
        return Load<T>(path, nullptr);
    }
    // With an error string: nothing is logged, the reason goes there.
    template <class T>
    static T* Load(const std::string& path, std::string* error) {
        if constexpr (std::is_same_v<T, GameObject>)
            return LoadTemplate(path, error);
        else
            return static_cast<T*>(LoadAsset(typeid(T), path, error));
    }

    // file: the full file path. On failure return nullptr and say why in error.
    template <class T>
    using Loader = std::function<std::unique_ptr<T>(const std::string& file, std::string& error)>;
    // Extensions are tried in order; the first file that exists is loaded.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        AddLoader(typeid(T), std::move(extensions),
                  [loader = std::move(loader)](const std::string& file, std::string& error) {
                      return std::unique_ptr<Object>(loader(file, error));
                  });
    }

    // The assets folder: Application::assetPath, or the built-in one when that is empty.
    static std::string AssetFolder();
    // Where assets are looked for, in order: the assets folder, then
    // Application::extraAssetPaths.
    static std::vector<std::string> AssetFolders();
    // The file of a path relative to the asset folders (extension included): in the first
    // folder that has it, else where the assets folder would have it.
    static std::string FindFile(const std::string& relativePath);
    // A path stays inside the assets folder: relative, with no ".." part.
    static bool IsSafePath(const std::string& path);
    // The resource path an asset or template was loaded from; empty for anything else.
    static std::string PathOf(const Object* asset);
    // Forgets every loaded asset and template (tests).
    static void UnloadAll();
    // Forgets one template and its parsed file, so that they take no memory until it is
    // loaded again; copies made of it stay as they are.
    static void UnloadTemplate(const std::string& path);

private:
    using AnyLoader = std::function<std::unique_ptr<Object>(const std::string&, std::string&)>;
    static void AddLoader(std::type_index type, std::vector<std::string> extensions,
                          AnyLoader loader);
    static Object* LoadAsset(std::type_index type, const std::string& path, std::string* error);
    static GameObject* LoadTemplate(const std::string& path, std::string* error);
};

}  // namespace platform
