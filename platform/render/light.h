#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/math/color.h"

namespace platform {

enum class LightShadows { None, Hard, Soft };
template <>
struct EnumNames<LightShadows> {
    static constexpr EnumEntry items[] = {{"None", 0}, {"Hard", 1}, {"Soft", 2}};
};

// The scene's directional light: it shines along its object's +Z. Only the first enabled
// light is used.
class Light : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;  // 0 no darkening, 1 only ambient in shadow
    float shadowBias = 0.003f;

    static Light* main();

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("color", color);
        v("intensity", intensity);
        v("shadows", shadows);
        v("shadowStrength", shadowStrength);
        v("shadowBias", shadowBias);
    }

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

// Scene-wide lighting settings.
struct RenderSettings {
    static inline Color ambientLight{0.45f, 0.45f, 0.5f, 1};
    // Half-size of the square the shadow map covers around what the camera sees.
    static inline float shadowDistance = 30;
    static inline int shadowMapSize = 768;  // fitted to the lit stage: about 25 texels a unit
};

}  // namespace platform
