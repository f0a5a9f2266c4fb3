#pragma once
#include <functional>

#include "app/options.h"

namespace app {

// Sets the run up (data folder, log, random seed, saved data, types, first scene), runs the
// frame loop until the options or the game say stop, and returns the process exit code.
// Tests may look in after every frame.
int RunGame(const Options& options, const std::function<void()>& afterFrame = {});

}  // namespace app
