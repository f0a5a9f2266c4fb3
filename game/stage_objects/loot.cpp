/*
 * Takes a piece of loot from its appearance through collection to its reset. FlyTo ends in
 * OnCollected, which animates the body through SpinScale, Jump and Fade, plays the effects and
 * tells the caller; SelfReset makes the loot collectable again. The flag collected_ guards against
 * a second collection, and originalScale_, read in Awake, is the base of the scale tweens. Tween
 * callbacks hold Refs and test them, since the object may be gone by the time they run.
 */
#include "game/stage_objects/loot.h"

#include <string>

#include "game/flow/constants.h"
#include "game/flow/flow_services.h"
#include "game/util/held_in_range.h"
#include "platform/core/enum_names.h"
#include "platform/core/event_log.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

namespace game {

using platform::GameObject;
using platform::Vector3;

// The collider's own object is asked first, then the search goes upward from its parent. Null
// means the collider belongs to no loot.
Loot* LootIn(const platform::Collider& collider) {
    if (Loot* own = collider.GetComponent<Loot>()) return own;
    platform::Transform* parent = collider.transform()->parent();
    return parent ? parent->GetComponentInParent<Loot>() : nullptr;
}

void Loot::Awake() {
    Value = HeldInRange(*gameObject(), "Value", Value, 0, Constants::MostCoins);
    if (!mesh && body) mesh = body->GetComponent<platform::MeshRenderer>();
    if (mesh) {
        meshAnimator_ = mesh->GetComponent<platform::Animator>();
        originalScale_ = mesh->transform()->localScale();
    }
}

void Loot::SetUp() {
    collected_ = false;
    if (col) col->set_enabled(true);
}

void Loot::FlyTo(Vector3 to, std::function<void(Loot*)> callback) {
    // Switched off before the flight, so the collider cannot set off another pickup on the way.
    if (col) col->set_enabled(false);
    platform::Ref<Loot> self = this;
    platform::Tween::Move(gameObject(), to, 0.2f)
        .SetOnComplete([self, callback = std::move(callback)] {
            if (self) self->OnCollected(callback);
        });
}

void Loot::PlayCollectedSound() const {
    if (sfxCollected) sound::PlaySingle(sfxCollected.get(), 1, false, 1);
}

void Loot::OnCollected(std::function<void(Loot*)> callback) {
    // A second call stops here, so sound, event and callback happen once until SetUp or SelfReset
    // clears the flag.
    if (collected_) return;
    collected_ = true;
    if (col) col->set_enabled(false);
    if (Type != LootType::LootBox && body) {
        SpinScale(body.get(), 0);
        Jump(body.get(), 0);
        // The fade starts at 0.15 s and lasts 0.2 s, so it ends at 0.35 s, together with the jump
        // and the scaling. The body is then switched off, before the 0.6 s spin has run its
        // length.
        Fade(body.get(), 0.15f);
    }
    PlayCollectedSound();
    if (eCollect) eCollect->Play();
    if (eSpark) eSpark->Stop();
    platform::EventLog::Emit(
        "loot", {{"kind", std::string(platform::EnumToString(Type))}, {"value", Value}});
    if (callback) callback(this);
}

void Loot::SpinScale(GameObject* target, float delay) {
    if (!target) return;
    if (meshAnimator_) meshAnimator_->set_enabled(false);
    platform::Tween::RotateAroundLocal(target, Vector3::up(), 720, 0.6f).SetDelay(delay);
    platform::Ref<GameObject> ref = target;
    const Vector3 shrunk = originalScale_ / 1.5f;
    // Grows to 1.2 times the original size, then shrinks to about 0.67 of it. The delay applies to
    // the spin alone.
    platform::Tween::Scale(target, originalScale_ * 1.2f, 0.15f).SetOnComplete([ref, shrunk] {
        if (ref) platform::Tween::Scale(ref.get(), shrunk, 0.2f);
    });
}

// Moves 4 down the z axis, then 2 back: a body at z = 0 goes to -4 and settles at -2.
void Loot::Jump(GameObject* target, float delay) {
    if (!target) return;
    platform::Ref<GameObject> ref = target;
    const float z = target->transform()->position().z;
    platform::Tween::MoveZ(target, z - 4, 0.15f)
        .SetEase(platform::Ease::OutQuad)
        .SetDelay(delay)
        .SetOnComplete([ref] {
            if (!ref) return;
            platform::Tween::MoveZ(ref.get(), 2, 0.2f)
                .SetRelative()
                .SetEase(platform::Ease::InQuad);
        });
}

void Loot::Fade(GameObject* target, float delay) {
    if (!target) return;
    platform::Ref<GameObject> ref = target;
    platform::Ref<platform::MeshRenderer> renderer = mesh;
    platform::Tween::ColorTo(target, {1, 1, 1, 0}, 0.2f)
        .SetDelay(delay)
        .SetOnStart([renderer] {
            if (renderer) renderer->castShadows = false;
        })
        .SetOnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
}

// The collider is enabled 0.25 s after the 0.4 s growth ends, so with no delay the loot can be
// touched from about 0.65 s.
void Loot::Appear(float delay) {
    if (!body) return;
    Jump(body.get(), delay);
    body->transform()->set_localScale({0, 0, 0});
    platform::Ref<Loot> self = this;
    platform::Tween::Scale(body.get(), originalScale_, 0.4f)
        .SetDelay(delay)
        .SetEase(platform::Ease::OutBack)
        .SetOnComplete([self] {
            if (self) self->StartCoroutine(self->CoEnableCollider());
        });
}

platform::Co Loot::CoEnableCollider() {
    co_await platform::Wait(0.25f);
    if (col) col->set_enabled(true);
}

void Loot::SelfReset(const StageTransform& snapshot) {
    collected_ = false;
    if (body) {
        // Cancelled before the body is shown, as a fade still running would switch it off again
        // when it completes.
        platform::Tweens::Cancel(body.get());
        body->SetActive(true);
    }
    if (mesh) {
        mesh->castShadows = true;
        mesh->set_enabled(true);  // a broken box shows again
    }
    if (col) col->set_enabled(true);
    transform()->set_position(snapshot.Position);
    transform()->set_localEulerAngles(snapshot.Rotation);
    transform()->set_localScale(snapshot.Scale);
}

}  // namespace game
