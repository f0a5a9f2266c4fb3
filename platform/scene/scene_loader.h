#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Scene;
class Transform;

struct LoadResult {
    std::vector<GameObject*> roots;  // the file's top objects, in file order
    std::string error;               // empty on success
    bool ok() const { return error.empty(); }
};

// Builds object trees from scene and template files. Loading runs in two phases inside one
// activation batch: every object and component is created and its file id recorded, then fields
// are read and references resolved; Awake and OnEnable run once all is in place. A file with any
// fault is refused whole: nothing it made is left, and one message names the file and the place.
class SceneLoader {
public:
    // The most objects one load makes, those of nested templates included (a model's nodes
    // count as one): a file repeating a character ten thousand times is refused before it has
    // filled memory. The largest scene of the game makes a few hundred.
    static constexpr size_t kMaxObjects = 20000;

    // Loads a file (a full file path); its roots go under parent. Errors are logged too.
    static LoadResult LoadFile(const std::string& file, Scene& scene, Transform* parent = nullptr);
    // The same from text already in memory; file names it in messages.
    static LoadResult LoadText(const std::string& text, const std::string& file, Scene& scene,
                               Transform* parent = nullptr);
    // Builds the template at a resource path ("StageLevel/Level_7") under holder, in the
    // template scene. Nothing is logged: the reason goes to error. Resources::Load<GameObject>
    // is the way in for game code; it caches what this builds.
    static GameObject* BuildTemplate(const std::string& path, Transform* holder,
                                     std::string& error);
    // Forgets the parsed files kept for templates and their instances.
    static void ClearCache();
    // Forgets one of them (a full file path).
    static void ForgetFile(const std::string& file);

    // Makes the tree of a template kept in another format (a model file) in a scene: one root
    // with everything else below it, not yet woken. Null, with the reason, on failure.
    using TemplateBuilder =
        std::function<GameObject*(const std::string& path, Scene& scene, std::string& error)>;
    // A template path without a .prefab.json file is looked for with these extensions, so
    // "models/Gun" may be models/Gun.gltf, nested in files and loaded as any other template.
    static void RegisterTemplateFormat(std::vector<std::string> extensions, TemplateBuilder build);
};

}  // namespace platform
