#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/enum_names.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/render_state.h"
#include "platform/render/texture2d.h"

namespace platform {

// The built-in shaders. Lit and Unlit draw in the opaque pass; Transparent, Sprite (both unlit)
// and LitTransparent (lit, for things that fade out) blend in the transparent pass, back to
// front.
enum class ShaderKind { Lit, Unlit, Transparent, Sprite, LitTransparent };
template <>
struct EnumNames<ShaderKind> {
    static constexpr EnumEntry items[] = {
        {"Lit", 0}, {"Unlit", 1}, {"Transparent", 2}, {"Sprite", 3}, {"LitTransparent", 4}};
};
template <>
struct EnumNames<CullMode> {
    static constexpr EnumEntry items[] = {{"Off", 0}, {"Back", 1}, {"Front", 2}};
};

struct TextureProperty {
    Ref<Texture2D> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    // False for a texture this material always shows magnified (a floor tile): it is sampled
    // from its full-size level alone, which a software renderer does at a fraction of the cost
    // of picking a level per pixel, and which looks the same wherever texels cover pixels.
    bool mipmaps = true;
};

// Shader choice plus named properties ("_Color", "_MainTex", ...). Shared by every renderer
// that uses it; Renderer::material() makes a renderer its own copy.
class Material : public Object {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit);

    ShaderKind shader = ShaderKind::Lit;
    CullMode cull = CullMode::Back;
    // Lower queues draw first; opaque shaders start at 2000, blended ones at 3000.
    int renderQueue() const;
    bool transparent() const {
        return shader == ShaderKind::Transparent || shader == ShaderKind::Sprite ||
               shader == ShaderKind::LitTransparent;
    }
    bool lit() const { return shader == ShaderKind::Lit || shader == ShaderKind::LitTransparent; }
    RenderState renderState() const;

    Color color() const { return GetColor("_Color"); }
    void set_color(const Color& c) { SetColor("_Color", c); }
    Texture2D* mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(Texture2D* t) { SetTexture("_MainTex", t); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void set_mainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
    void set_mainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
    bool mainTextureMipmaps() const;
    void set_mainTextureMipmaps(bool on) { textures_["_MainTex"].mipmaps = on; }

    bool HasProperty(const std::string& name) const;
    Color GetColor(const std::string& name) const;  // white when absent
    void SetColor(const std::string& name, const Color& c) { colors_[name] = c; }
    float GetFloat(const std::string& name) const;  // 0 when absent
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    Texture2D* GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, Texture2D* t) { textures_[name].texture = t; }
    Vector2 GetTextureScale(const std::string& name) const;
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureScale(const std::string& name, Vector2 s) { textures_[name].scale = s; }
    void SetTextureOffset(const std::string& name, Vector2 o) { textures_[name].offset = o; }
    // "_MainTex" first, then the others by name.
    std::vector<std::string> GetTexturePropertyNames() const;

    // A copy named "<name> (Instance)".
    std::unique_ptr<Material> Clone() const;

    using TextureLookup = std::function<Texture2D*(const std::string& path)>;
    // Reads a material file's JSON:
    //   {"shader": "Lit", "cull": "Back", "colors": {"_Color": [r, g, b, a]},
    //    "textures": {"_MainTex": {"texture": "Textures/floor", "scale": [1, 1], "offset": [0,
    //    0], "mipmaps": true}}, "floats": {"_Glossiness": 0.5}}
    // Bad or unknown entries are reported with `file` and the key, and take their defaults.
    static std::unique_ptr<Material> FromJson(const nlohmann::json& json, const std::string& file,
                                              const TextureLookup& findTexture);
    // Reads and parses a file; a file that cannot be read or parsed gives null and a message.
    static std::unique_ptr<Material> LoadFile(const std::string& path,
                                              const TextureLookup& findTexture);

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, TextureProperty> textures_;
};

}  // namespace platform
