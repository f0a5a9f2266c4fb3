/*
 * Carries a traveller from one manhole to another. Transport closes this end and starts
 * CoTransport, which hides the target, draws a destination, opens its gate and lifts the target
 * out. `IsBusy` and the colliders of both ends are claimed on the way and given back at the end,
 * the destination staying busy longest. The waits and tween lengths are tuned to each other, so
 * they have to change together.
 */
#include "game/stage_objects/manhole.h"

#include <string>

#include "game/characters/imposter.h"
#include "game/flow/flow_services.h"
#include "game/util/utility.h"
#include "platform/core/event_log.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

namespace game {

using platform::Vector3;

Manhole* ManholeIn(const platform::Collider& collider) {
    return collider.GetComponentInParent<Manhole>();
}

void Manhole::Awake() {
    if (txtIndex) txtIndex->text = std::to_string(Index);
}

void Manhole::SetColliderActive(bool isActive) {
    if (col) col->set_enabled(isActive);
}

void Manhole::SetHideSignActive(bool isActive) {
    if (hideSign) hideSign->SetActive(isActive);
}

void Manhole::PlayOpen() {
    if (eOpen) eOpen->Play();
    if (sfxOpen) sound::PlaySingle(sfxOpen.get(), 1, false, 1);
}

void Manhole::OpenGate() {
    if (!Gate) return;
    platform::GameObject* gate = Gate->gameObject();
    platform::Tweens::Cancel(gate);
    // The swings are relative turns, +90 then -90, so the gate starts from a fixed angle; a
    // cancelled swing would otherwise leave its offset in the next one.
    Gate->set_localEulerAngles({0, 0, 180});
    platform::Ref<platform::GameObject> gateRef = gate;
    platform::Tween::RotateAroundLocal(gate, {1, 0, 0}, 90, 0.2f)
        .SetEase(platform::Ease::OutQuad)
        .SetOnComplete([gateRef] {
            if (!gateRef) return;
            platform::Tween::RotateAroundLocal(gateRef.get(), {1, 0, 0}, -90, 0.4f)
                .SetEase(platform::Ease::OutBounce)
                .SetDelay(0.4f);
        });
}

void Manhole::Transport(platform::Transform* target, std::function<void()> onTransportFinish) {
    if (!target) return;
    IsBusy = true;
    SetHideSignActive(false);  // the traveller leaves without stepping off
    PlayOpen();
    SetColliderActive(false);
    // Takes 0.2 s, less than the 0.25 s CoTransport waits before placing the target in the
    // destination's hole; a longer move could still be pulling it back then.
    if (Hole) platform::Tween::Move(target->gameObject(), Hole->position(), 0.2f);
    StartCoroutine(CoTransport(target, std::move(onTransportFinish)));
}

platform::Co Manhole::CoTransport(platform::Ref<platform::Transform> target,
                                  std::function<void()> onTransportFinish) {
    target->gameObject()->SetActive(false);
    co_await platform::Wait(0.25f);
    if (!target) co_return;
    const platform::Ref<Manhole>* drawn = Utility::GetRandomItem(ListLinkedPortals);
    platform::Ref<Manhole> destination = drawn ? *drawn : nullptr;
    // No partner, or one gone from the stage: the traveller climbs back out where it went in.
    if (!destination) destination = this;
    destination->IsBusy = true;
    destination->SetColliderActive(false);
    if (destination->Hole) target->set_position(destination->Hole->position());
    target->gameObject()->SetActive(true);
    destination->OpenGate();
    destination->PlayOpen();
    platform::EventLog::Emit(
        "manhole", {{"from", gameObject()->name}, {"to", destination->gameObject()->name}});
    co_await platform::Wait(0.4f);
    if (!target) co_return;
    if (auto* imposter = target->GetComponent<Imposter>()) imposter->Jump("Jump Up");
    const Vector3 local = target->localPosition();
    platform::Tween::MoveLocal(target->gameObject(), {local.x, local.y, -0.5f}, 0.4f)
        .SetEase(platform::Ease::OutBack)
        .SetOnComplete(std::move(onTransportFinish));
    // Outlasts the 0.4 s rise by 0.1 s, so the colliders come back after the target has left the
    // hole.
    co_await platform::Wait(0.5f);
    if (destination) destination->SetColliderActive(true);
    SetColliderActive(true);
    IsBusy = false;
    // Keeps the destination busy 0.2 s beyond its collider's return, while the target may still
    // stand on it.
    co_await platform::Wait(0.2f);
    if (destination) destination->IsBusy = false;
}

}  // namespace game
