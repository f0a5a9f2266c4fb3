#pragma once
#include <vector>

class dtCrowd;
class dtNavMesh;

namespace platform {

class NavMeshAgent;

// The enabled agents and the Detour crowd that steers them; moves them once a frame in the
// navigation phase.
class NavCrowd {
public:
    // The largest agent radius the crowd's proximity grid is made for.
    static constexpr float kMaxAgentRadius = 2.0f;

    static void Add(NavMeshAgent* agent);
    static void Remove(NavMeshAgent* agent);
    static void Step(float dt);
    // A new mesh (or none): the crowd is made again and every agent put back where it stands.
    static void OnMeshChanged(dtNavMesh* mesh);
    static dtCrowd* crowd();
    static const std::vector<NavMeshAgent*>& agents();
};

}  // namespace platform
