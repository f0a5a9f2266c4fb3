/*
 * Stores a material's colours, numbers and textures by property name and derives its blend and
 * depth state from the shader kind. Getters return a neutral default for a name that was never
 * set, so callers need not check first. LoadFile reads the JSON and passes it to FromJson, which
 * builds on the constructor's defaults and overwrites only what it can read, logging the rest.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/file_reader.h"
#include "platform/math/checked_cast.h"

namespace platform {

// Transparent kinds start with both sides visible. The main colour and texture entries are created
// here, so they exist on a new material even when nothing sets them.
Material::Material(ShaderKind kind) : shader(kind) {
    if (transparent()) cull = CullMode::Off;
    colors_["_Color"] = Color::white();
    textures_["_MainTex"] = {};
}

int Material::renderQueue() const {
    return transparent() ? 3000 : 2000;
}

RenderState Material::renderState() const {
    RenderState s;
    s.cull = cull;
    if (transparent()) {
        s.blend = BlendMode::Alpha;
        // A blended surface must not write depth, or it would hide blended surfaces drawn later
        // behind it.
        s.depthWrite = false;
    }
    return s;
}

bool Material::HasProperty(const std::string& name) const {
    return colors_.contains(name) || floats_.contains(name) || textures_.contains(name);
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

Texture2D* Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vector2::one() : it->second.scale;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vector2::zero() : it->second.offset;
}

// Mipmaps count as wanted when there is no main texture entry.
bool Material::mainTextureMipmaps() const {
    auto it = textures_.find("_MainTex");
    return it == textures_.end() || it->second.mipmaps;
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
    // The main texture is listed first whether or not it has an entry, and is skipped in the loop
    // so that it does not appear twice.
    std::vector<std::string> names{"_MainTex"};
    for (auto& [n, _] : textures_)
        if (n != "_MainTex") names.push_back(n);
    return names;
}

// Copies the property maps, so setting a colour or number on the clone leaves the original alone.
// The constructor's defaults, cull mode included, are overwritten by this material's values.
std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>(shader);
    m->name = name + " (Instance)";
    m->cull = cull;
    m->colors_ = colors_;
    m->floats_ = floats_;
    m->textures_ = textures_;
    return m;
}

namespace {
// A number that fits a float; false when it is none.
bool ReadNumber(const nlohmann::json& j, float& out) {
    std::optional<float> v = j.is_number() ? CheckedFloat(j.get<double>()) : std::nullopt;
    // On failure out keeps its old value, so a caller's default survives.
    if (v) out = *v;
    return v.has_value();
}

// Reads a JSON array of `n` numbers into out; false when it is not one.
bool ReadNumbers(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
    // The size is checked before anything is written, so out needs room for maxCount values. A bad
    // element further on returns false with the earlier ones already stored, so callers use out
    // only on success.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadNumber(j[i], out[i])) return false;
    return true;
}

// Keeps a reference to the file name, so it must not outlive the string it was given.
struct Reader {
    const std::string& file;
    void Bad(const std::string& where, const std::string& what) const {
        Debug::LogError("Material " + file + ": " + where + " " + what + "; using the default");
    }
};
}  // namespace

// Returns a material even for bad input: each faulty setting is logged and skipped, and the others
// still apply.
std::unique_ptr<Material> Material::FromJson(const nlohmann::json& json, const std::string& file,
                                             const TextureLookup& findTexture) {
    Reader r{file};
    if (!json.is_object()) {
        r.Bad("the file", "is not a JSON object");
        return std::make_unique<Material>();
    }
    // The shader is read before the loop because the constructor picks the default cull mode from
    // it. A "cull" entry handled later then overrides that default, wherever the two stand in the
    // file.
    ShaderKind kind = ShaderKind::Lit;
    if (json.contains("shader")) {
        const auto& s = json["shader"];
        auto parsed = s.is_string() ? EnumParse<ShaderKind>(s.get<std::string>()) : std::nullopt;
        if (parsed)
            kind = *parsed;
        else
            r.Bad("\"shader\"", "must be Lit, Unlit, Transparent, Sprite or LitTransparent");
    }
    auto m = std::make_unique<Material>(kind);
    for (auto& [key, value] : json.items()) {
        if (key == "shader") continue;
        if (key == "cull") {
            auto mode =
                value.is_string() ? EnumParse<CullMode>(value.get<std::string>()) : std::nullopt;
            if (mode)
                m->cull = *mode;
            else
                r.Bad("\"cull\"", "must be Off, Back or Front");
        } else if (key == "colors" && value.is_object()) {
            for (auto& [name, c] : value.items()) {
                // Alpha is already 1 here, so [0.2, 0.4, 0.6] gives an opaque colour while a
                // fourth number replaces it.
                float v[4] = {1, 1, 1, 1};
                if (ReadNumbers(c, v, 3, 4))
                    m->SetColor(name, {v[0], v[1], v[2], v[3]});
                else
                    r.Bad("colors." + name, "must be [r, g, b] or [r, g, b, a]");
            }
        } else if (key == "floats" && value.is_object()) {
            for (auto& [name, f] : value.items()) {
                if (float v = 0; ReadNumber(f, v))
                    m->SetFloat(name, v);
                else
                    r.Bad("floats." + name, "must be a number");
            }
        } else if (key == "textures" && value.is_object()) {
            for (auto& [name, t] : value.items()) {
                std::string where = "textures." + name;
                if (!t.is_object()) {
                    r.Bad(where, "must be an object");
                    continue;
                }
                // Finds the existing entry or creates one, so settings missing from the JSON keep
                // their defaults. Each part is checked separately: a bad scale does not discard a
                // good texture.
                TextureProperty& p = m->textures_[name];
                if (t.contains("texture")) {
                    if (!t["texture"].is_string()) {
                        r.Bad(where + ".texture", "must be an asset path");
                    } else {
                        // An empty lookup function counts as finding nothing, and the property
                        // then holds a null texture.
                        Texture2D* tex = findTexture ? findTexture(t["texture"]) : nullptr;
                        if (!tex) r.Bad(where + ".texture", "names no loadable texture");
                        p.texture = tex;
                    }
                }
                // Starts uninitialised and is read only after ReadNumbers has filled both values.
                float v[2];
                if (t.contains("scale")) {
                    if (ReadNumbers(t["scale"], v, 2, 2))
                        p.scale = {v[0], v[1]};
                    else
                        r.Bad(where + ".scale", "must be [x, y]");
                }
                if (t.contains("offset")) {
                    if (ReadNumbers(t["offset"], v, 2, 2))
                        p.offset = {v[0], v[1]};
                    else
                        r.Bad(where + ".offset", "must be [x, y]");
                }
                if (t.contains("mipmaps")) {
                    if (t["mipmaps"].is_boolean())
                        p.mipmaps = t["mipmaps"].get<bool>();
                    else
                        r.Bad(where + ".mipmaps", "must be true or false");
                }
            }
        } else {
            // Also reached by a known key with the wrong type, such as "colors" holding a number,
            // because the branches above require an object.
            r.Bad("\"" + key + "\"", "is not a material setting");
        }
    }
    return m;
}

// Returns null only when the file cannot be read as JSON; readable JSON with wrong contents still
// gives a material with defaults.
std::unique_ptr<Material> Material::LoadFile(const std::string& path,
                                             const TextureLookup& findTexture) {
    nlohmann::json json;
    if (std::string error; !FileReader::ReadJson(path, json, error)) {
        Debug::LogError("Material " + path + ": " + error);
        return nullptr;
    }
    return FromJson(json, path, findTexture);
}

}  // namespace platform
