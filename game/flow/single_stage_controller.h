#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "game/flow/stage_transform.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/rect.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"

namespace game {

class ShopItemData;

// The root of a stage template: the parts the level designer placed, prepared for play by
// SetUp, started by StartMovingObjects and put back by ResetLevel.
class SingleStageController : public platform::Behaviour {
public:
    // Filled in the template.
    platform::Ref<platform::NavMeshSurface> NavMesh;  // builds itself; nothing reads it here
    platform::Ref<platform::Transform> Obstacle;
    std::vector<platform::Ref<platform::MeshRenderer>> FloorRenderers;
    std::vector<platform::Ref<platform::GameObject>> Imposters;  // the first is the camera's
    std::vector<platform::Ref<platform::GameObject>> CrewMates;
    std::vector<platform::Ref<platform::Transform>> Obstacles;
    std::vector<platform::Ref<platform::GameObject>> Loots;
    std::vector<platform::Ref<platform::GameObject>> Traps;
    std::vector<platform::Ref<platform::GameObject>> TrapSwitches;

    // Built by SetUp.
    std::vector<platform::Ref<platform::GameObject>> Manholes;
    std::vector<platform::Ref<platform::GameObject>> LootBoxes;
    std::vector<platform::Ref<platform::GameObject>> CagedCharacters;
    std::vector<StageTransform> listTransformCharacters;
    std::vector<StageTransform> listTransformObstacles;
    std::vector<StageTransform> listTransformLoots;
    std::vector<platform::Ref<platform::GameObject>> listFreeTraps;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("NavMesh", NavMesh);
        v("Obstacle", Obstacle);
        v("FloorRenderers", FloorRenderers);
        v("Imposters", Imposters);
        v("CrewMates", CrewMates);
        v("Obstacles", Obstacles);
        v("Loots", Loots);
        v("Traps", Traps);
        v("TrapSwitches", TrapSwitches);
    }

    // Kills needed to complete the level: crewmates plus loot boxes.
    int TotalGoalsCount() const { return totalGoalsCount; }
    int TotalCharactersCount() const { return totalCharactersCount; }
    platform::GameObject* FirstImposter() const;
    // The floors as SetUp takes them: the listed ones, else the direct child named "Floor".
    std::vector<platform::MeshRenderer*> Floors() const;
    // The ground the floors cover; none without a floor.
    std::optional<platform::Rect> GroundArea() const;
    // What may stand between the camera and a character: the renderers of the parts on the
    // obstacle layer and of plain dressing (parts with no component of their own).
    std::vector<platform::Renderer*> SceneryRenderers() const;
    // The mechanics the stage has (saws, lasers, cameras, switches, manholes, loot boxes), each
    // as a name and the label that announces it, in that order.
    std::vector<std::pair<std::string, std::string>> Mechanics() const;

    // Records where everything stands, sets the parts up and counts the goals. The lists it
    // appends to are not emptied first: a stage is set up again only right before it goes.
    void SetUp();
    void StartMovingObjects();
    // Puts the imposters, the loot and the obstacles back where SetUp found them.
    void ResetLevel();
    // Dresses every imposter in the saved skin and weapon, or in one catalogue item.
    void RefreshCharacterSkins();
    void SetCharacterSkin(const ShopItemData& data);
    // Authoring aids, not called while playing.
    void RefreshTrapSwitches();
    void OnRecheckCharacters();

private:
    void SetUpFloors();
    int totalGoalsCount = 0;
    int totalCharactersCount = 0;
};

// For each manhole, the other manholes that share its index, in list order.
std::vector<std::vector<size_t>> PortalLinks(const std::vector<std::optional<int>>& indices);
// The traps that no switch controls: those whose index no switch carries.
std::vector<size_t> FreeTrapIndices(const std::vector<std::optional<int>>& trapIndices,
                                    const std::vector<std::optional<int>>& switchIndices);

}  // namespace game
