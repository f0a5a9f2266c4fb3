#pragma once
#include <string>

namespace platform {

// GLSL ES 3.00 sources of the built-in programs. All read the GpuVertex attributes and
// these uniforms: uModel, uViewProj (mat4), uColor (vec4), uMainTex (sampler, unit 0) and
// uMainTexST (xy scale, zw offset). The lit program adds uNormalMatrix, uLightDir, uLightColor,
// uAmbient, uLightViewProj, uShadowMap (unit 1), uShadowOn, uShadowSoft, uShadowStrength,
// uShadowBias and uShadowTexel.
enum class BuiltinProgram { Lit, Unlit, Depth };

std::string BuiltinVertexSource(BuiltinProgram program);
std::string BuiltinFragmentSource(BuiltinProgram program);

}  // namespace platform
