#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/nav/nav_mesh_builder.h"

namespace platform {

// A stage's navigation surface, on the stage's root. When it comes in it builds the mesh from
// the solid colliders below it: floors are those on the "Ground" layer that no Rigidbody owns
// (a living character's hit box shares the layer but rides a body), obstacles are those on the
// "Obstacle" layer. Destroying it drops the mesh unless a newer build has replaced it.
class NavMeshSurface : public Behaviour {
public:
    NavMeshBuildSettings settings;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        settings.Fields(v);
    }

    // Builds again from the colliders as they stand; false (with a logged reason) on failure.
    bool BuildNavMesh();
    // The floors and obstacles below this object, enabled ones only; active ones only unless
    // includeInactive (a stage read into an inactive holder, not yet in play).
    NavGeometry CollectGeometry(bool includeInactive = false) const;
    // Whether a build from the colliders below, inactive ones too, can go ahead: false, with
    // the reason, for input that Recast cannot take (NavMeshBuilder::Check), so that a stage
    // file can be refused before it is played.
    bool CheckBuildable(std::string& error) const;

    void OnEnable() override;
    void OnDestroy() override;

private:
    uint64_t builtVersion_ = 0;  // the mesh version our last build made; 0 for none
};

}  // namespace platform
