#pragma once

namespace platform {

// Registers AudioSource with the scene files, and clips (.wav, then .ogg) as assets that
// Resources loads by path.
void RegisterAudioTypes();

}  // namespace platform
