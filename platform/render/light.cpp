/*
 * Keeps enabled lights in one shared list; the front one is main, or null when the list is empty.
 */
#include "platform/render/light.h"

#include "platform/render/enabled_list.h"

namespace platform {

using Lights = EnabledList<Light>;

Light* Light::main() {
    return Lights::items().empty() ? nullptr : Lights::items().front();
}
void Light::OnEnable() {
    Lights::Add(this);
}
void Light::OnDisable() {
    Lights::Remove(this);
}
Light::~Light() {
    Lights::Remove(this);
}

}  // namespace platform
