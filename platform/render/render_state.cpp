/*
 * Turns a RenderState into OpenGL calls and remembers the last one applied, so that a draw asking
 * for an equal state costs one comparison.
 */
#include "platform/render/render_state.h"

#include <optional>

#include "platform/render/gl.h"

namespace platform {

namespace {
// Empty means the GL state is unknown, and the next Apply then issues its calls.
std::optional<RenderState> current;
}

void RenderState::Invalidate() {
    current.reset();
}

void RenderState::Apply() const {
    if (current && *current == *this) return;
    if (blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Source alpha has factor one: drawing 0.5 over 0 stores 0.5, not 0.25.
        if (blend == BlendMode::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Front faces wind clockwise on screen, as the authored meshes do.
        glFrontFace(GL_CW);
        glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    current = *this;
}

}  // namespace platform
