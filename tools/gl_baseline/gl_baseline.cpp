// What the GL driver alone takes in memory: the game's window and GL context, cleared and shown
// for a second, and nothing of the game. tools/budgets.sh takes this process's peak resident
// memory as the floor under the game's window budget.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>

#include "platform/render/display.h"

int main() {
    platform::DisplayOptions options;  // the game's default drawing size
    if (!platform::Display::Open(options)) {
        std::fprintf(stderr, "gl-baseline: no window: %s\n", platform::Display::error().c_str());
        return 2;
    }
    for (int frame = 0; frame < 60; ++frame) {
        platform::Display::PumpEvents();
        glClearColor(0.1f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        platform::Display::Present();
    }
    platform::Display::Close();
    return 0;
}
