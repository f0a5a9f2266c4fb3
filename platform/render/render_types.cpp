/*
 * Tells the scene and resource systems how to read the render types. RegisterRenderTypes ties
 * component names in scene files to classes and file endings to loader functions; the loaders
 * above it turn a path into an asset, or return null with the reason in error. Materials and
 * sprites get their textures through Resources. Whatever relies on these entries has to run after
 * the registration.
 */
#include "platform/render/render_types.h"

#include "platform/core/file_reader.h"
#include "platform/render/camera.h"
#include "platform/render/gltf_clips.h"
#include "platform/render/gltf_mesh.h"
#include "platform/render/gltf_model.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"

namespace platform {

// Files write a constant as a plain number and a random range as [min, max].
template <>
struct FieldCodec<MinMaxCurve> {
    // A specialization must be declared before the first use that would instantiate it, so this
    // one stands above the registrations.
    static void Read(const nlohmann::json& j, MinMaxCurve& v, LoadContext& ctx) {
        if (j.is_number()) {
            v = MinMaxCurve(codec::ReadFloat(j, ctx));
            return;
        }
        float c[2];
        codec::ReadFloats(j, c, 2, 2, ctx);
        v = MinMaxCurve(c[0], c[1]);
    }
    static nlohmann::ordered_json Write(const MinMaxCurve& v) {
        // Equal ends collapse to one number: min 2 and max 2 become 2, not [2, 2].
        if (v.min == v.max) return codec::WriteFloat(v.max);
        return codec::WriteFloats({v.min, v.max});
    }
};

namespace {

// {"primitive": "Cube"}: the built-in shapes as assets, so scene files can name them.
std::unique_ptr<Mesh> LoadMeshFile(const std::string& file, std::string& error) {
    nlohmann::json json;
    if (!FileReader::ReadJson(file, json, error)) return nullptr;
    // The checks run left to right, so the value is read only once it is known to be a string; a
    // missing key, a wrong type and an unknown name share the message below.
    auto kind = json.is_object() && json.contains("primitive") && json["primitive"].is_string()
                    ? EnumParse<PrimitiveType>(json["primitive"].get<std::string>())
                    : std::nullopt;
    if (!kind) {
        error = "\"primitive\" must be Sphere, Capsule, Cylinder, Cube, Plane or Quad";
        return nullptr;
    }
    // The caller takes ownership, so this is a fresh mesh and not the one SharedPrimitiveMesh
    // keeps.
    return CreatePrimitiveMesh(*kind);
}

std::unique_ptr<Material> LoadMaterial(const std::string& file, std::string& error) {
    nlohmann::json json;
    if (!FileReader::ReadJson(file, json, error)) return nullptr;
    return Material::FromJson(json, file, [](const std::string& path) {
        std::string quiet;  // FromJson reports the key that named it
        return Resources::Load<Texture2D>(path, &quiet);
    });
}

// A sprite file is its texture, whole and centred; the texture is the one asset of that path,
// shared with any material that names it.
std::unique_ptr<Sprite> LoadSprite(const std::string& file, std::string& error) {
    std::string folder;
    // Resources is asked by name, without folder and ending. With the folder "assets",
    // "assets/ui/heart.png" gives folder "assets/" (7 characters), dot 15 and the name "ui/heart";
    // the first matching folder wins.
    for (const std::string& f : Resources::AssetFolders()) {
        if (!file.starts_with(f + "/")) continue;
        folder = f + "/";
        break;
    }
    size_t dot = file.find_last_of('.');
    // A dot before folder.size() belongs to the folder's own name, so the file has no ending to
    // cut off.
    if (folder.empty() || dot == std::string::npos || dot < folder.size()) {
        error = "not a file of the asset folders";
        return nullptr;
    }
    std::string why;
    Texture2D* texture =
        Resources::Load<Texture2D>(file.substr(folder.size(), dot - folder.size()), &why);
    if (texture) return Sprite::Create(texture);
    // The plain reason, without the texture loader's account of the path.
    if (Texture2D::Load(file, &error)) error = why;
    return nullptr;
}

}  // namespace

void RegisterRenderTypes() {
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Light>("Light");
    RegisterComponent<MeshFilter>("MeshFilter");
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<LineRenderer>("LineRenderer");
    RegisterComponent<TrailRenderer>("TrailRenderer");
    RegisterComponent<ParticleSystem>("ParticleSystem");

    Resources::RegisterLoader<Texture2D>(
        {".png", ".jpg"},
        [](const std::string& file, std::string& error) { return Texture2D::Load(file, &error); });
    // The same endings serve two asset types; the type asked for in Load picks the loader.
    Resources::RegisterLoader<Sprite>({".png", ".jpg"}, LoadSprite);
    Resources::RegisterLoader<Material>({".material.json"}, LoadMaterial);
    Resources::RegisterLoader<Mesh>({".mesh.json", ".glb", ".gltf"},
                                    [](const std::string& file, std::string& error) {
                                        if (file.ends_with(".mesh.json"))
                                            return LoadMeshFile(file, error);
                                        auto mesh = LoadGltfMesh(file, error);
                                        // Drops a leading path: "a.glb: no mesh" becomes "no
                                        // mesh", the 2 being the colon and the space.
                                        if (error.starts_with(file + ": "))
                                            error.erase(0, file.size() + 2);
                                        return mesh;
                                    });
    // A model file is an asset, a template (an object tree) and a set of clips.
    const std::vector<std::string> models{".gltf", ".glb"};
    Resources::RegisterLoader<GltfModel>(models, GltfModel::Load);
    Resources::RegisterLoader<AnimationClipSet>(models, LoadGltfClips);
    SceneLoader::RegisterTemplateFormat(
        models, [](const std::string& path, Scene& scene, std::string& error) -> GameObject* {
            GltfModel* model = Resources::Load<GltfModel>(path, &error);
            return model ? model->BuildTree(scene) : nullptr;
        });
}

}  // namespace platform
