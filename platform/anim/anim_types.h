#pragma once

namespace platform {

// Registers Animator with the scene files, and animator controllers (.controller.json) as
// assets that Resources loads by path.
void RegisterAnimTypes();

}  // namespace platform
