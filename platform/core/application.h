#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Run-wide facts and requests of the program.
struct Application {
    static inline std::string persistentDataPath;  // the user data folder
    static inline std::string assetPath;           // the assets folder
    // Further folders searched after it, in order (a test's own fixtures beside the shipped
    // assets).
    static inline std::vector<std::string> extraAssetPaths;
    static inline bool isHeadless = true;
    static inline int targetFrameRate = 60;
    // Opens a link; the desktop program puts SDL's opener here.
    static inline std::function<void(const std::string&)> urlOpener;
    static void OpenURL(const std::string& url);
};

}  // namespace platform
