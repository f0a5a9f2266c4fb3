/*
 * Breaks a box open and scatters its coins. OnHit puts the box out of play and hides it, then asks
 * DropOffsets for one landing offset per coin and clones the level's first loot prefab at each.
 * The new coins join the stage controller's list before it is told to update its kills. Without a
 * level or a prefab the box still opens, but drops nothing.
 */
#include "game/stage_objects/loot_box.h"

#include <algorithm>

#include "game/flow/constants.h"
#include "game/flow/level_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "game/flow/stage_parts.h"
#include "platform/core/event_log.h"
#include "platform/core/random.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"

namespace game {

using platform::Vector3;

namespace {

// Four values on each axis give 4 x 4 = 16 cells, the box's own (0, 0) among them.
constexpr int kGridLow = -2, kGridHigh = 1;  // both included
constexpr float kCellClearance = 0.35f;
constexpr float kObstacleProbeHeight = -0.5f;  // within a wall's height above the floor

}  // namespace

// Draws without replacement: a chosen cell leaves `left`, which is refilled from `free` only once
// it is empty. With 3 free cells, 7 coins put two on each cell and a third on one of them. A count
// of zero or less gives an empty list.
std::vector<Vector3> LootBox::DropOffsets(int count) const {
    const platform::LayerMask obstacles = platform::LayerMask::GetMask(Constants::Layer::Obstacle);
    const Vector3 here = transform()->position();
    std::vector<Vector3> free;
    for (int a = kGridLow; a <= kGridHigh; ++a)
        for (int b = kGridLow; b <= kGridHigh; ++b) {
            const Vector3 offset(static_cast<float>(a), static_cast<float>(b), 0);
            const Vector3 probe = here + offset + Vector3(0, 0, kObstacleProbeHeight);
            if (platform::Physics::OverlapSphere(probe, kCellClearance, obstacles).empty())
                free.push_back(offset);
        }
    // The loop below needs at least one cell, or the refill would leave `left` empty and the draw
    // would have nothing to index.
    if (free.empty()) free.push_back({});
    std::vector<Vector3> out;
    std::vector<Vector3> left;
    for (int i = 0; i < count; ++i) {
        if (left.empty()) left = free;
        const int k = platform::Random::Range(0, static_cast<int>(left.size()));
        out.push_back(left[static_cast<size_t>(k)]);
        left.erase(left.begin() + k);
    }
    return out;
}

void LootBox::OnHit() {
    if (col) col->set_enabled(false);
    PlayCollectedSound();  // the box breaking open: what it holds is heard as it comes out
    if (eCollect) eCollect->Play();
    if (mesh) mesh->set_enabled(false);
    platform::EventLog::Emit("box_opened", {{"name", gameObject()->name}});
    LevelController* level = LevelController::Instance();
    StageController3D* stage = StageController3D::Instance();
    platform::GameObject* coinTemplate =
        level && !level->LootPrefabs.empty() ? level->LootPrefabs[0].get() : nullptr;
    if (Value > 0 && coinTemplate) {
        for (const Vector3& offset : DropOffsets(Value)) {
            platform::GameObject* coin = platform::Instantiate(coinTemplate, transform()->parent());
            // Set in world space first, so that the local position read next is the box's spot in
            // the parent's space; the offset is then added there and z is flattened to 0.
            coin->transform()->set_position(transform()->position());
            const Vector3 local = coin->transform()->localPosition();
            coin->transform()->set_localPosition({local.x + offset.x, local.y + offset.y, 0});
            coin->SetActive(true);
            parts::Appear(*coin, 0);
            if (stage) stage->ListCoinsOnStage.emplace_back(coin);
        }
    }
    if (eSpark) eSpark->Stop();
    if (stage) stage->UpdateKills();
}

}  // namespace game
