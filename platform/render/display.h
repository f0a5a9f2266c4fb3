#pragma once
#include <cstdint>
#include <functional>
#include <string>

union SDL_Event;

namespace platform {

struct DisplayOptions {
    int width = 720;  // the drawing surface; the window is scaled down to fit the desktop
    int height = 1280;
    bool offscreen = false;  // no window: screenshots, tests and benchmarks
    // The window fills the display and the drawing surface takes the window's size as it
    // changes, as on a phone; otherwise the surface is width × height, letterboxed.
#ifdef __ANDROID__
    bool fillScreen = true;
#else
    bool fillScreen = false;
#endif
    bool vsync = true;
    std::string title = "Silent Station";
};

// The window (or the hidden offscreen surface) and its GL ES 3.0 context. One at a time.
class Display {
public:
    // Opens the display and makes its context current; false with error() set when it cannot.
    static bool Open(const DisplayOptions& options);
    static void Close();
    static bool isOpen() { return open_; }
    static bool offscreen() { return offscreen_; }
    // Why the last Open failed, in one line the program can print.
    static const std::string& error() { return error_; }
    // Whether a window could be opened at all, without opening one: empty when it can,
    // otherwise the reason.
    static std::string ProbeWindowed();

    // GL objects remember the context they were made in; one made in an older context is
    // neither used nor deleted.
    static bool hasContext() { return open_; }
    static uint32_t contextGeneration() { return generation_; }
    // Takes up the context current now (or makes one) as the display's, after the last was
    // lost: a new generation, so every GL object is made again on first use.
    static void AdoptNewContext();

    // Window size in pixels (the drawing surface is Screen's size and is scaled into it).
    static int windowWidth() { return windowWidth_; }
    static int windowHeight() { return windowHeight_; }

    // Drains the event queue: every event goes to the listeners; quit requests stop the engine;
    // focus, minimise and the phone's background and foreground changes update the flags below
    // and call onPauseChanged; the system's low-memory warning calls onLowMemory; the phone's
    // word that it ends the app stops the engine and calls onTerminating; a new GL context
    // (SDL_RENDER_DEVICE_RESET) is taken up with AdoptNewContext.
    static void PumpEvents();
    static void AddEventListener(std::string name, std::function<void(const SDL_Event&)> fn);
    static void RemoveEventListener(const std::string& name);
    static bool focused() { return focused_; }
    static bool minimized() { return minimized_; }
    // Between the phone's will-enter-background and did-enter-foreground.
    static bool inBackground() { return inBackground_; }
    // The game should stop its clock and sound while this is true.
    static bool paused() { return !focused_ || minimized_ || inBackground_; }
    static inline std::function<void(bool paused)> onPauseChanged;
    static inline std::function<void()> onLowMemory;
    static inline std::function<void()> onTerminating;

    // Shows the finished frame (no-op offscreen).
    static void Present();

    // Where a frame of fw × fh pixels lands in the window's drawable: as large as it fits,
    // centred, keeping its shape. {x, y, w, h} in drawable pixels from the bottom-left.
    struct Letterbox {
        int x = 0, y = 0, w = 0, h = 0;
    };
    static Letterbox Fit(int windowW, int windowH, int frameW, int frameH);
    // Rewrites a mouse or finger event's window position into the drawing surface's terms
    // (Screen pixels from the top-left, or fractions of the surface for fingers), so input
    // reads the surface whatever the window's size. Other events are left alone.
    static SDL_Event ToSurface(const SDL_Event& e);

private:
    static void HandleWindowEvent(const SDL_Event& e);
    static void HandleAppEvent(const SDL_Event& e);
    static inline bool open_ = false, offscreen_ = false, sdlVideo_ = false;
    static inline bool focused_ = true, minimized_ = false, inBackground_ = false;
    static inline bool fillScreen_ = false;
    static inline uint32_t generation_ = 0;
    static inline int windowWidth_ = 0, windowHeight_ = 0;
    static inline std::string error_;
};

}  // namespace platform
