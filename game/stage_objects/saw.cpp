/*
 * Keeps a blade shuttling by a chain of tweens: Run starts one leg, and its completion calls
 * MoveToNextPoint, which flips the direction and calls Run again. Activate starts the chain and
 * Deactivate breaks it by cancelling the tween. If the blade or either end is missing, Run starts
 * nothing.
 */
#include "game/stage_objects/saw.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {

void PlayAll(const std::vector<platform::Ref<platform::ParticleSystem>>& effects, bool play) {
    for (const auto& e : effects) {
        if (!e) continue;
        if (play)
            e->Play();
        else
            e->Stop();
    }
}

}  // namespace

void Saw::Start() {
    // The run's line is drawn from the two ends as they stand in the stage.
    if (range && pointA && pointB) range->SetPositions({pointA->position(), pointB->position()});
}

void Saw::Activate() {
    if (pointA && pointB) direction = pointB->position().x > pointA->position().x ? 1 : -1;
    if (bladeAnim) bladeAnim->set_enabled(true);
    PlayAll(effects, true);
    Run();
}

void Saw::Deactivate() {
    if (bladeAnim) bladeAnim->set_enabled(false);
    PlayAll(effects, false);
    // The next leg is started only by this tween's completion, so cancelling it ends the whole
    // shuttle.
    if (movingBlade) platform::Tweens::Cancel(movingBlade->gameObject());
}

void Saw::MoveToNextPoint() {
    direction = -direction;
    Run();
}

void Saw::Run() {
    if (!movingBlade || !pointA || !pointB) return;
    const float a = pointA->localPosition().x, b = pointB->localPosition().x;
    // Taking max and min lets either point be the right-hand one. With ends at 2 and 10 and an
    // `edgeSize` of 1.5, the blade runs between 3.5 and 8.5.
    const float to = direction > 0 ? std::max(a, b) - edgeSize : std::min(a, b) + edgeSize;
    platform::Ref<Saw> self = this;
    platform::Tween::MoveLocalX(movingBlade->gameObject(), to, 1)
        .SetSpeed(moveSpeed)
        .SetOnComplete([self] {
            if (self) self->MoveToNextPoint();
        });
}

}  // namespace game
