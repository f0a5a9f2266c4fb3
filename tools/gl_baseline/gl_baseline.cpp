// What the GL driver alone takes in memory: the game's window and GL context, with the game's
// lit, textured and shadowed program compiled and drawn over the whole frame for a second, and
// nothing else of the game. A driver that compiles shaders keeps its compiler and the code it
// made, and one that rasterises in software its tile buffers: all of that is the driver's,
// whatever draws. tools/budgets.sh takes this process's peak resident memory as the floor under
// the game's window budget.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>

#include "platform/render/builtin_shaders.h"
#include "platform/render/display.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/mesh.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/shader_program.h"

int main() {
    platform::DisplayOptions options;  // the game's default drawing size
    if (!platform::Display::Open(options)) {
        std::fprintf(stderr, "gl-baseline: no window: %s\n", platform::Display::error().c_str());
        return 2;
    }
    using platform::BuiltinProgram;
    platform::ShaderProgram program;
    if (!program.Build("baseline", platform::BuiltinVertexSource(BuiltinProgram::Lit, false),
                       platform::BuiltinFragmentSource(BuiltinProgram::Lit, true))) {
        std::fprintf(stderr, "gl-baseline: the lit program does not build\n");
        return 2;
    }
    program.Use();
    program.Set("uModel", glm::scale(platform::Matrix4x4(1.0f), glm::vec3(2, 2, 1)));  // the frame
    program.Set("uViewProj", platform::Matrix4x4(1.0f));
    program.SetMat3("uNormalMatrix", glm::mat3(1.0f));
    program.Set("uColor", platform::Color::white());
    program.Set("uMainTexST", 1.0f, 1.0f, 0.0f, 0.0f);
    program.Set("uShadowOn", 1.0f);
    const platform::Mesh* quad = platform::SharedPrimitiveMesh(platform::PrimitiveType::Quad);
    auto [first, count] = quad->subMeshRange(0);
    for (int frame = 0; frame < 60; ++frame) {
        platform::Display::PumpEvents();
        glClearColor(0.1f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        quad->gpu().Draw(first, count);
        platform::Display::Present();
    }
    platform::Display::Close();
    return 0;
}
