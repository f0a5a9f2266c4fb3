#pragma once
#include <string>

namespace platform {

// GLSL ES 3.00 sources of the built-in programs. All read the GpuVertex attributes and
// these uniforms: uModel, uViewProj (mat4), uColor (vec4), uMainTex (sampler, unit 0) and
// uMainTexST (xy scale, zw offset). The lit program adds uNormalMatrix, uLightDir, uLightColor,
// uAmbient, uLightViewProj, uShadowMap (unit 1), uShadowOn, uShadowStrength, uShadowBias
// and uShadowTexel; LitSoft is Lit with soft (5-tap) shadows. The skinned form of each also reads
// joints and weights (GpuSkinVertex) and places vertices by uJoints (kMaxJoints affine joint
// matrices, as mat3x4 rows) instead of uModel and uNormalMatrix. The untextured form of each
// takes uColor and the vertex colours alone, for materials without a texture.
enum class BuiltinProgram { Lit, LitSoft, Unlit, Depth };
constexpr int kMaxJoints = 64;

std::string BuiltinVertexSource(BuiltinProgram program, bool skinned = false);
std::string BuiltinFragmentSource(BuiltinProgram program, bool textured = true);

}  // namespace platform
