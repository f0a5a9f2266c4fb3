/*
 * Makes sources and clips known to the platform: the component under its scene name, the clip
 * loader under its file extensions.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/resources.h"

namespace platform {

void RegisterAudioTypes() {
    RegisterComponent<AudioSource>("AudioSource");
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"},
                                         [](const std::string& file, std::string& error) {
                                             // A failed load returns a null clip with the reason
                                             // in error. An error "a.wav: reason" is cut to
                                             // "reason"; the 2 covers the colon and the space.
                                             auto clip = AudioClip::Load(file, error);
                                             // Resources names the file itself.
                                             if (error.starts_with(file + ": "))
                                                 error.erase(0, file.size() + 2);
                                             return clip;
                                         });
}

}  // namespace platform
