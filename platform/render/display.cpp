/*
 * Holds the program's window and OpenGL ES context, and passes SDL's events on. Open starts SDL
 * video, makes the window and context and sets the Screen resolution; Close undoes this and also
 * cleans up after a failed Open. PumpEvents first updates the display's own focus, minimised and
 * background state, then hands the event to the listeners. The generation number rises with each
 * new context, which tells holders of GL objects to make theirs again. Screen's resolution may
 * differ from the window's size, and Fit and ToSurface translate between the two.
 */
#include "platform/render/display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/render/screen.h"

namespace platform {

namespace {
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

struct Listener {
    std::string name;
    std::function<void(const SDL_Event&)> fn;
};
// A static inside a function is built on first use, so a listener can be added even while other
// files' globals are still being initialised.
std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}

// The largest size of the requested shape that fits the desktop's usable area.
void FitToDesktop(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The cap of 1 means a window is only ever shrunk, and one factor for both sides keeps its
    // shape. Asking for 1000x1900 on a usable area of 1920x1000 gives min(1, 1.92, 950/1900) =
    // 0.5, so the window opens at 500x950.
    float scale = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(w),
                            static_cast<float>(usable.h) * 0.95f / static_cast<float>(h)});
    w = std::max(1, static_cast<int>(static_cast<float>(w) * scale));
    h = std::max(1, static_cast<int>(static_cast<float>(h) * scale));
}
}  // namespace

bool Display::Open(const DisplayOptions& options) {
    // SDL reads the driver hint set below only while its video subsystem starts, so one started by
    // an earlier Open has to be shut down first.
    Close();
    error_.clear();
    if (options.width <= 0 || options.height <= 0) {
        error_ = "invalid display size " + std::to_string(options.width) + "x" +
                 std::to_string(options.height);
        return false;
    }
    // The environment's choice yields to offscreen; a window goes back to the usual choice.
    if (options.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // On a phone: portrait only, and the back button comes to the game (as AC_BACK) instead of
    // closing it. Desktops ignore both.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // Set as soon as the subsystem runs, so that Close on a later failure stops it again.
    sdlVideo_ = true;
    // These attributes decide the window's pixel format as well as the context, so they have to be
    // set before the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    int w = options.width, h = options.height;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.offscreen) {
        flags |= SDL_WINDOW_HIDDEN;
    } else if (options.fillScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI;
    } else {
        FitToDesktop(w, h);
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              w, h, flags);
    if (!window) {
        // The message is taken before Close, whose own SDL calls could replace it.
        error_ = std::string("no display: cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error_ = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Missing vsync is logged and does not fail Open. Offscreen skips it, as Present never swaps
    // there.
    if (!options.offscreen && SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0)
        Debug::Log(std::string("vsync unavailable: ") + SDL_GetError());
    SDL_GL_GetDrawableSize(window, &windowWidth_, &windowHeight_);
    fillScreen_ = options.fillScreen;
    // Filling the screen, the surface takes the drawable's real pixels. Otherwise it keeps the
    // requested size even if FitToDesktop shrank the window: asked for 1000x1900 and opened at
    // 500x950, Screen still says 1000x1900.
    if (fillScreen_)
        Screen::SetResolution(windowWidth_, windowHeight_, true);
    else
        Screen::SetResolution(options.width, options.height, false);
    open_ = true;
    offscreen_ = options.offscreen;
    focused_ = true;
    minimized_ = false;
    inBackground_ = false;
    ++generation_;
    return true;
}

// On a phone the GL context can be lost while the app is away; coming back, SDL makes a new one
// current and says so with SDL_RENDER_DEVICE_RESET. The new generation makes every texture,
// mesh, shader and render target stale, and each makes itself again from what it keeps
// (pixels, vertices, shader sources) when next used; those of the lost context are not
// deleted, since their names mean nothing in the new one.
void Display::AdoptNewContext() {
    if (!open_) return;
    // A context SDL has already made current is adopted as it is; one is created here only when
    // there is none.
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current) {
        current = SDL_GL_CreateContext(window);
        if (!current) {
            error_ = std::string("lost the OpenGL ES context and cannot make one: ") + SDL_GetError();
            Debug::LogError(error_);
            return;
        }
        SDL_GL_MakeCurrent(window, current);
    }
    context = current;
    ++generation_;
    Debug::Log("GL context re-created: every texture, mesh and shader is made again");
}

void Display::Close() {
    // The context goes before its window, and both before the video subsystem. Each part is
    // checked and then cleared, so this works after a half-finished Open and when called twice.
    // error_ is left alone, so the reason Open failed can still be read.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlVideo_ = false;
    open_ = false;
    windowWidth_ = windowHeight_ = 0;
}

// Returns why no window can be shown, or an empty string when one can. SDL counts subsystem
// starts, so the start and stop here leave an already open display running, and it is then that
// display's driver that is judged.
std::string Display::ProbeWindowed() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Asking SDL would have the Wayland client print its own complaint first.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
#endif
    // An offscreen override left by Open would otherwise choose the driver being tested.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    std::string reason;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy")
        reason = std::string("video driver '") + (driver ? driver : "none") + "' shows no window";
    else if (SDL_GetNumVideoDisplays() < 1)
        reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reason;
}

void Display::AddEventListener(std::string name, std::function<void(const SDL_Event&)> fn) {
    // A name stands for one listener: adding it again replaces the old function and moves it to
    // the end of the calling order.
    RemoveEventListener(name);
    Listeners().push_back({std::move(name), std::move(fn)});
}

void Display::RemoveEventListener(const std::string& name) {
    std::erase_if(Listeners(), [&](const Listener& l) { return l.name == name; });
}

void Display::HandleWindowEvent(const SDL_Event& e) {
    // paused() is compared before and after the switch, so the callback runs only when this event
    // changed the answer.
    bool wasPaused = paused();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // An ordinary window only records its new drawable size here; Screen keeps the
            // resolution set by Open.
            if (window) SDL_GL_GetDrawableSize(window, &windowWidth_, &windowHeight_);
            // A phone turned or split: the canvases and cameras read the new surface.
            if (fillScreen_) Screen::SetResolution(windowWidth_, windowHeight_, true);
            break;
        default:
            break;
    }
    if (paused() != wasPaused && onPauseChanged) onPauseChanged(paused());
}

// The phone's life cycle reaches every display, offscreen too, since it is the process that
// goes away rather than a window.
void Display::HandleAppEvent(const SDL_Event& e) {
    bool wasPaused = paused();
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            inBackground_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            inBackground_ = false;
            break;
        case SDL_APP_LOWMEMORY:
            if (onLowMemory) onLowMemory();
            break;
        case SDL_RENDER_DEVICE_RESET:
            AdoptNewContext();
            break;
        case SDL_APP_TERMINATING:
            Engine::Quit();
            // The system may end the process soon after this event, so the callback is run here at
            // once.
            if (onTerminating) onTerminating();
            break;
        default:
            break;
    }
    if (paused() != wasPaused && onPauseChanged) onPauseChanged(paused());
}

void Display::PumpEvents() {
    if (!sdlVideo_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) Engine::Quit();
        // The offscreen window is created hidden; passing its events on would let a hidden event
        // count as minimised.
        if (e.type == SDL_WINDOWEVENT && !offscreen_) HandleWindowEvent(e);
        HandleAppEvent(e);
        // Listeners get the event as SDL sent it, in window coordinates and in the order they were
        // added; ToSurface converts it for one that needs surface positions.
        for (size_t i = 0; i < Listeners().size(); ++i) Listeners()[i].fn(e);
    }
}

Display::Letterbox Display::Fit(int windowW, int windowH, int frameW, int frameH) {
    if (windowW <= 0 || windowH <= 0 || frameW <= 0 || frameH <= 0) return {};
    // The smaller ratio makes the whole frame fit, and the leftover space is split evenly. A
    // 1080x1920 frame in a 1920x1080 window gives min(1.78, 0.5625) = 0.5625, so the box is
    // 607x1080 at x = (1920 - 607) / 2 = 656, y = 0.
    float scale = std::min(static_cast<float>(windowW) / static_cast<float>(frameW),
                           static_cast<float>(windowH) / static_cast<float>(frameH));
    Letterbox b;
    // Truncation could take a very thin frame to 0; at least 1 keeps ToSurface's division by the
    // box size valid.
    b.w = std::max(1, static_cast<int>(static_cast<float>(frameW) * scale));
    b.h = std::max(1, static_cast<int>(static_cast<float>(frameH) * scale));
    b.x = (windowW - b.w) / 2;
    b.y = (windowH - b.h) / 2;
    return b;
}

SDL_Event Display::ToSurface(const SDL_Event& e) {
    SDL_Event out = e;
    if (!window || offscreen_) return out;
    int pw = 0, ph = 0;  // window size in the points mouse events use
    // The box is computed in points, not from windowWidth_, which counts pixels and is larger on a
    // high-DPI screen.
    SDL_GetWindowSize(window, &pw, &ph);
    if (pw <= 0 || ph <= 0) return out;
    Letterbox b = Fit(pw, ph, Screen::width(), Screen::height());
    if (b.w <= 0 || b.h <= 0) return out;
    // Top-left window point to a top-left surface pixel.
    auto map = [&](float x, float y, float& sx, float& sy) {
        // With a box 607 wide at x = 656 and a surface 1080 wide, a click at 960 becomes 304 *
        // 1080 / 607, about 540. Points in the bars are not clamped: x = 0 gives about -1167, so
        // callers can tell they lie outside the surface.
        sx = (x - static_cast<float>(b.x)) * static_cast<float>(Screen::width()) /
             static_cast<float>(b.w);
        sy = (y - static_cast<float>(b.y)) * static_cast<float>(Screen::height()) /
             static_cast<float>(b.h);
    };
    float sx = 0, sy = 0;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            map(static_cast<float>(e.button.x), static_cast<float>(e.button.y), sx, sy);
            out.button.x = static_cast<int>(sx);
            out.button.y = static_cast<int>(sy);
            break;
        case SDL_MOUSEMOTION:
            map(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), sx, sy);
            out.motion.x = static_cast<int>(sx);
            out.motion.y = static_cast<int>(sy);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // Finger positions are fractions of the window, so they are turned into points for the
            // mapping and then back into fractions, now of the surface.
            map(e.tfinger.x * static_cast<float>(pw), e.tfinger.y * static_cast<float>(ph), sx, sy);
            out.tfinger.x = sx / static_cast<float>(Screen::width());
            out.tfinger.y = sy / static_cast<float>(Screen::height());
            break;
        default:
            break;
    }
    return out;
}

void Display::Present() {
    if (window && !offscreen_) SDL_GL_SwapWindow(window);
}

}  // namespace platform
