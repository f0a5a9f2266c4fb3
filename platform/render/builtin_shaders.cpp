/*
 * Builds the GLSL ES 3.00 text of the built-in programs by string joining; nothing is compiled
 * here. One vertex body and one fragment body hold the code of every variant, and #define lines
 * placed between the version line and the body choose which parts survive the preprocessor. The
 * vertex and fragment sources of a program must be asked for with the same BuiltinProgram, because
 * LIT adds outputs on one side and matching inputs on the other.
 */
#include "platform/render/builtin_shaders.h"

#include <string>

namespace platform {

namespace {
// LitSoft also defines LIT, since the extra shadow taps sit inside the LIT part. Unlit leaves the
// switch and gets no define: it is what the bodies do by default.
const char* Defines(BuiltinProgram p) {
    switch (p) {
        case BuiltinProgram::Lit:
            return "#define LIT 1\n";
        case BuiltinProgram::LitSoft:
            return "#define LIT 1\n#define SOFT_SHADOWS 1\n";
        case BuiltinProgram::Depth:
            return "#define DEPTH 1\n";
        case BuiltinProgram::Unlit:
            break;
    }
    return "";
}

// In GLSL a mat3x4 is three columns of four, so each column carries one row of the affine matrix
// and the vector goes on the left of the product. Normals use w = 0, which drops the translation.
// Joint weights should sum to 1: a smaller sum pulls the vertex towards the world origin.
const char* vertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uMainTexST;
out vec2 vUv;
out vec4 vColor;
#ifdef LIT
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vShadowPos;
#endif
#ifdef SKINNED
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
// Rows of each joint's affine matrix: three vectors a joint, so 64 fit the smallest budget.
uniform mat3x4 uJoints[MAX_JOINTS];
#endif
void main() {
#ifdef SKINNED
    mat3x4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                  aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    vec4 world = vec4(vec4(aPosition, 1.0) * skin, 1.0);
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
#endif
    gl_Position = uViewProj * world;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
#ifdef LIT
#ifdef SKINNED
    vNormal = (vec4(aNormal, 0.0) * skin).xyz;
#else
    vNormal = uNormalMatrix * aNormal;
#endif
    vShadowPos = uLightViewProj * world;
#endif
}
)";

// Points outside the shadow map count as lit. With soft shadows, three lit taps of five give 0.6,
// and a strength of 0.5 turns that into mix(1.0, 0.6, 0.5) = 0.8. The shadow dims only the
// directional light, never the ambient part.
const char* fragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 fragColor;
#ifdef LIT
in vec3 vNormal;
in vec4 vShadowPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform vec2 uShadowTexel;

float Lightness() {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float ref = p.z - uShadowBias;
    float lit = texture(uShadowMap, vec3(p.xy, ref));
    // A separate program rather than a branch: a software renderer runs both sides of a branch.
#ifdef SOFT_SHADOWS
    lit += texture(uShadowMap, vec3(p.xy + vec2(uShadowTexel.x, 0.0), ref));
    lit += texture(uShadowMap, vec3(p.xy - vec2(uShadowTexel.x, 0.0), ref));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.0, uShadowTexel.y), ref));
    lit += texture(uShadowMap, vec3(p.xy - vec2(0.0, uShadowTexel.y), ref));
    lit /= 5.0;
#endif
    return mix(1.0, lit, uShadowStrength);
}
#endif
void main() {
#ifdef DEPTH
    fragColor = vec4(1.0);
#else
#ifdef TEXTURED
    vec4 c = texture(uMainTex, vUv) * uColor * vColor;
#else
    vec4 c = uColor * vColor;  // a fetch of a white texel is most of a software pixel's cost
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse * Lightness();
#endif
    fragColor = c;
#endif
}
)";
}  // namespace

// MAX_JOINTS is written from kMaxJoints, so the shader's array and the C++ limit cannot drift
// apart.
std::string BuiltinVertexSource(BuiltinProgram p, bool skinned) {
    std::string skin =
        skinned ? "#define SKINNED 1\n#define MAX_JOINTS " + std::to_string(kMaxJoints) + "\n" : "";
    return std::string("#version 300 es\n") + Defines(p) + skin + vertexBody;
}

// The version line must come first in GLSL ES 3.00, ahead of any define.
std::string BuiltinFragmentSource(BuiltinProgram p, bool textured) {
    return std::string("#version 300 es\n") + Defines(p) +
           (textured ? "#define TEXTURED 1\n" : "") + fragmentBody;
}

}  // namespace platform
