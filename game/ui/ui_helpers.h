#pragma once
#include "platform/core/event_log.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace game {

// The small steps every screen takes on a possibly unset field.

inline void SetActive(platform::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

template <class C>
void SetObjectActive(C* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

inline void SetBlocksInput(platform::CanvasGroup* group, bool blocks) {
    if (group) group->blocksRaycasts = blocks;
}

inline void SetReceivesTouches(platform::Image* image, bool receives) {
    if (image) image->raycastTarget = receives;
}

inline platform::Tween FadeImage(platform::Image* image, float alpha, float duration) {
    if (!image) return {};
    return platform::Tween::Alpha(image, alpha, duration).SetEase(platform::Ease::Linear);
}

// The `screen` event: the screen the player now sees.
inline void EmitScreen(const char* name) {
    platform::EventLog::Emit("screen", {{"name", name}});
}

}  // namespace game
