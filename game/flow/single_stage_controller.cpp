/*
 * Turns the part lists of a placed stage into a running level. SetUp walks the lists in a fixed
 * order, and its results (positions, manholes, loot boxes, free traps, totals) are what
 * StartMovingObjects, ResetLevel, Mechanics and the two count getters read later. The work on
 * single parts is left to the parts:: functions. PortalLinks and FreeTrapIndices are pure
 * functions over index lists, so the pairing rules stand apart from the scene. The loops mostly go
 * through Present, so a list entry whose part is gone does no harm.
 */
#include "game/flow/single_stage_controller.h"

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/flow/constants.h"
#include "game/flow/stage_controller_3d.h"
#include "game/flow/stage_parts.h"
#include "game/scenery/camera_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"

namespace game {

using platform::GameObject;
using platform::Ref;

namespace {

// Every entry still standing, in list order: a part removed from the template is skipped.
template <class T>
std::vector<T*> Present(const std::vector<Ref<T>>& list) {
    // Plain pointers do not turn empty when a part goes, as a Ref does, so use the result within
    // the same call. Positions here can differ from those in the source list once an entry has
    // been skipped.
    std::vector<T*> out;
    for (const Ref<T>& r : list)
        if (r) out.push_back(r.get());
    return out;
}

}  // namespace

// Indices {2, 5, 2, none} give {{2}, {}, {0}, {}}: the two manholes of index 2 point at each other
// and the others lead nowhere. Three manholes sharing an index each get the other two.
std::vector<std::vector<size_t>> PortalLinks(const std::vector<std::optional<int>>& indices) {
    std::vector<std::vector<size_t>> links(indices.size());
    // Two empty optionals compare equal, so without the test of indices[k] all manholes with no
    // index would be linked to one another.
    for (size_t k = 0; k < indices.size(); ++k)
        for (size_t l = 0; l < indices.size(); ++l)
            if (k != l && indices[k] && indices[k] == indices[l]) links[k].push_back(l);
    return links;
}

// The result holds positions in trapIndices, not index values. Traps {1, none, 3} with switches
// {1, none} give {1, 2}: the first trap has its switch, the second has no index and so stays free,
// and nothing carries 3.
std::vector<size_t> FreeTrapIndices(const std::vector<std::optional<int>>& trapIndices,
                                    const std::vector<std::optional<int>>& switchIndices) {
    std::vector<size_t> free;
    for (size_t t = 0; t < trapIndices.size(); ++t) {
        bool switched = false;
        for (const std::optional<int>& s : switchIndices)
            switched = switched || (trapIndices[t] && trapIndices[t] == s);
        if (!switched) free.push_back(t);
    }
    return free;
}

// Null when the list is empty or its first entry is gone; it does not move on to the next
// imposter.
GameObject* SingleStageController::FirstImposter() const {
    return Imposters.empty() ? nullptr : Imposters.front().get();
}

void SingleStageController::SetUp() {
    for (GameObject* imposter : Present(Imposters)) {
        listTransformCharacters.push_back(StageTransform::Of(*imposter->transform()));
        parts::SetUpCharacter(*imposter, State::Idle, CharacterAnimationState::IdleKnife, 1);
        parts::ResetStates(*imposter);
    }
    // Manholes have no list of their own in the template: an obstacle counts as one when it has a
    // manhole index.
    for (platform::Transform* obstacle : Present(Obstacles)) {
        listTransformObstacles.push_back(StageTransform::Of(*obstacle));
        if (parts::ManholeIndex(*obstacle->gameObject()))
            Manholes.push_back(obstacle->gameObject());
    }
    // The indices and links are built from this one vector, so position k means the same manhole
    // in all three.
    std::vector<GameObject*> manholes = Present(Manholes);
    std::vector<std::optional<int>> manholeIndices;
    for (GameObject* m : manholes) manholeIndices.push_back(parts::ManholeIndex(*m));
    std::vector<std::vector<size_t>> links = PortalLinks(manholeIndices);
    for (size_t k = 0; k < manholes.size(); ++k)
        for (size_t l : links[k]) parts::LinkPortal(*manholes[k], *manholes[l]);

    for (GameObject* crewMate : Present(CrewMates))
        parts::SetUpCharacter(*crewMate, State::Idle, CharacterAnimationState::Idle, 1);
    // Emptied before the loot is set up and counted after the switches are, so whatever those
    // calls put in it counts towards the characters.
    CagedCharacters.clear();
    for (GameObject* loot : Present(Loots)) {
        listTransformLoots.push_back(StageTransform::Of(*loot->transform()));
        parts::SetUpLoot(*loot);
        if (parts::IsLootBox(*loot)) LootBoxes.push_back(loot);
    }
    // StageController3D ends the level when the kills equal this number, so parts that are gone
    // must not count. Three crewmates and two loot boxes make 5; with one crewmate removed from
    // the template it is 4 and the level can still be finished.
    totalGoalsCount = static_cast<int>(Present(CrewMates).size() + Present(LootBoxes).size());
    for (GameObject* trapSwitch : Present(TrapSwitches)) parts::Switch(*trapSwitch);
    totalCharactersCount =
        static_cast<int>(Present(Imposters).size() + Present(CagedCharacters).size());
    // Must come before SceneryRenderers is called below: that method leaves floors out by the
    // Ground tag, which is set here.
    SetUpFloors();

    std::vector<GameObject*> traps = Present(Traps);
    std::vector<std::optional<int>> trapIndices, switchIndices;
    for (GameObject* t : traps) trapIndices.push_back(parts::TrapSwitchIndex(*t));
    for (GameObject* s : Present(TrapSwitches)) switchIndices.push_back(parts::SwitchIndex(*s));
    listFreeTraps.clear();
    for (size_t i : FreeTrapIndices(trapIndices, switchIndices)) listFreeTraps.push_back(traps[i]);

    RefreshCharacterSkins();
    // The camera is left as it was when the stage has no first imposter to follow.
    if (CameraController* camera = CameraController::Instance(); camera && FirstImposter()) {
        camera->SetPlayer(FirstImposter()->transform());
        camera->SetStage(GroundArea(), SceneryRenderers());
        camera->SetTarget(FirstImposter()->transform());
    }
}

std::optional<platform::Rect> SingleStageController::GroundArea() const {
    std::optional<platform::Bounds> ground;
    for (platform::MeshRenderer* floor : Floors()) {
        platform::Bounds b = floor->bounds();
        // The first floor sets the box instead of growing a default one, which would pull the
        // origin into the area. Floors spanning x 4 to 8 and 8 to 12 give 4 to 12, not 0 to 12.
        if (ground)
            ground->Encapsulate(b);
        else
            ground = b;
    }
    if (!ground) return std::nullopt;
    return platform::Rect::MinMaxRect(ground->min().x, ground->min().y, ground->max().x,
                                      ground->max().y);
}

// Manholes and LootBoxes are filled by SetUp, so a call before it reports neither of them.
std::vector<std::pair<std::string, std::string>> SingleStageController::Mechanics() const {
    auto hasTrap = [this](TrapType kind) {
        return std::ranges::any_of(Present(Traps),
                                   [kind](GameObject* t) { return parts::TrapKind(*t) == kind; });
    };
    const std::pair<bool, std::pair<std::string, std::string>> all[] = {
        {hasTrap(TrapType::Saw), {"new_saws", "NEW: SAWS"}},
        {hasTrap(TrapType::Laser), {"new_lasers", "NEW: LASERS"}},
        {hasTrap(TrapType::Camera), {"new_cameras", "NEW: CAMERAS"}},
        {!Present(TrapSwitches).empty(), {"new_switches", "NEW: SWITCHES"}},
        {!Present(Manholes).empty(), {"new_manholes", "NEW: MANHOLES"}},
        {!Present(LootBoxes).empty(), {"new_loot_boxes", "NEW: LOOT BOXES"}},
    };
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [present, mechanic] : all)
        if (present) out.push_back(mechanic);
    return out;
}

std::vector<platform::Renderer*> SingleStageController::SceneryRenderers() const {
    const int obstacle = platform::Layers::NameToLayer(Constants::Layer::Obstacle);
    std::vector<platform::Renderer*> out;
    // The tests look at direct children, but a child that passes adds the renderers of its whole
    // subtree. A child on another layer that has a component of its own is left out together with
    // everything below it.
    for (platform::Transform* child : transform()->children()) {
        GameObject* part = child->gameObject();
        if (part->tag == Constants::Tag::Ground) continue;
        if (part->layer != obstacle && !part->components().empty()) continue;
        part->GetComponentsInChildren(out);
    }
    return out;
}

std::vector<platform::MeshRenderer*> SingleStageController::Floors() const {
    // A list that has entries is final: if all of them are gone the result is empty, with no
    // fallback to the child named Floor.
    if (!FloorRenderers.empty()) return Present(FloorRenderers);
    platform::Transform* floor = transform()->Find("Floor");
    auto* renderer = floor ? floor->GetComponent<platform::MeshRenderer>() : nullptr;
    if (!renderer) return {};
    return {renderer};
}

void SingleStageController::SetUpFloors() {
    // Storing the fallback floor lets readers of FloorRenderers, such as StageController3D for its
    // backgrounds, find it too. Floors returns a separate vector, so appending inside the loop is
    // sound.
    if (FloorRenderers.empty())
        for (platform::MeshRenderer* floor : Floors()) FloorRenderers.push_back(floor);
    for (platform::MeshRenderer* floor : Present(FloorRenderers))
        floor->gameObject()->tag = Constants::Tag::Ground;
}

void SingleStageController::StartMovingObjects() {
    if (StageController3D* stage = StageController3D::Instance()) stage->SetStageActive();
    for (GameObject* crewMate : Present(CrewMates)) parts::StartMoving(*crewMate);
    // Traps that share an index with a switch are not in listFreeTraps and are not turned here.
    for (GameObject* trap : Present(listFreeTraps)) parts::Turn(*trap, parts::AutoStart(*trap));
}

void SingleStageController::ResetLevel() {
    for (GameObject* imposter : Present(Imposters)) parts::ResetStates(*imposter);
    for (size_t j = 0; j < Loots.size() && j < listTransformLoots.size(); ++j)
        if (Loots[j]) parts::SelfReset(*Loots[j], listTransformLoots[j]);
    for (size_t j = 0; j < Obstacles.size() && j < listTransformObstacles.size(); ++j)
        if (Obstacles[j]) parts::SelfReset(*Obstacles[j]->gameObject(), listTransformObstacles[j]);
}

void SingleStageController::RefreshCharacterSkins() {
    DataController* data = DataController::Instance();
    AssetController* assets = AssetController::Instance();
    if (!data || !assets) return;
    auto skin = assets->SkinItems.find(data->Data.SkinID);
    auto weapon = assets->WeaponItems.find(data->Data.WeaponID);
    for (GameObject* imposter : Present(Imposters)) {
        // A saved ID that is not in the catalogue leaves that part of the look as it is; skin and
        // weapon are handled independently.
        if (skin != assets->SkinItems.end()) parts::SetSkinOrWeapon(*imposter, *skin->second);
        if (weapon != assets->WeaponItems.end()) parts::SetSkinOrWeapon(*imposter, *weapon->second);
    }
}

void SingleStageController::SetCharacterSkin(const ShopItemData& data) {
    for (GameObject* imposter : Present(Imposters)) parts::SetSkinOrWeapon(*imposter, data);
}

void SingleStageController::RefreshTrapSwitches() {
    for (GameObject* trapSwitch : Present(TrapSwitches)) {
        std::vector<GameObject*> controlled;
        for (GameObject* trap : Present(Traps)) {
            std::optional<int> index = parts::TrapSwitchIndex(*trap);
            // The test of index keeps a trap with no index from matching a switch that has none
            // either.
            if (index && index == parts::SwitchIndex(*trapSwitch)) controlled.push_back(trap);
        }
        parts::SetSwitchTraps(*trapSwitch, controlled);
    }
}

void SingleStageController::OnRecheckCharacters() {
    Imposters.clear();
    // The stack gives back its last entry first, so children go on in reverse. With children A
    // (holding A1 and A2) and B the visits run A, A1, A2, B, and the first imposter met becomes
    // FirstImposter.
    std::vector<platform::Transform*> pending(transform()->children().rbegin(),
                                              transform()->children().rend());
    while (!pending.empty()) {  // hierarchy order, depth first
        platform::Transform* t = pending.back();
        pending.pop_back();
        // Skipping here also skips everything below the inactive object, as its children are not
        // put on the stack.
        if (!t->gameObject()->activeInHierarchy()) continue;
        if (parts::IsImposter(*t->gameObject())) Imposters.push_back(t->gameObject());
        pending.insert(pending.end(), t->children().rbegin(), t->children().rend());
    }
}

}  // namespace game
