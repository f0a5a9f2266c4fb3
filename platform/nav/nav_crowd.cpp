/*
 * Keeps the registered agents and the one Detour crowd in a single state made on first use. The
 * agent list outlives the crowd, so a mesh change can free the crowd, make another and have the
 * same agents rejoin it. Each step lets the agents send their settings in, updates the crowd, then
 * lets them read the result back.
 */
#include "platform/nav/nav_crowd.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <memory>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"

namespace platform {

namespace {

constexpr int kMaxAgents = 256;

struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

struct CrowdState {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    std::vector<NavMeshAgent*> agents;
    bool systemAdded = false;
};

CrowdState& C() {
    static CrowdState state;
    return state;
}

}  // namespace

void NavCrowd::Add(NavMeshAgent* agent) {
    CrowdState& c = C();
    // The step is registered by the first agent only and stays registered when agents leave.
    if (!c.systemAdded) {
        Engine::AddSystem(Phase::Navigation, "Navigation", &NavCrowd::Step);
        c.systemAdded = true;
    }
    if (std::find(c.agents.begin(), c.agents.end(), agent) == c.agents.end())
        c.agents.push_back(agent);
}

void NavCrowd::Remove(NavMeshAgent* agent) {
    std::erase(C().agents, agent);
}

dtCrowd* NavCrowd::crowd() {
    return C().crowd.get();
}

const std::vector<NavMeshAgent*>& NavCrowd::agents() {
    return C().agents;
}

void NavCrowd::OnMeshChanged(dtNavMesh* mesh) {
    CrowdState& c = C();
    // Agents hold indices into the old crowd, so they drop them before it is freed.
    for (NavMeshAgent* a : c.agents) a->ForgetCrowd();
    c.crowd.reset();
    if (!mesh) return;
    c.crowd.reset(dtAllocCrowd());
    if (!c.crowd || !c.crowd->init(kMaxAgents, kMaxAgentRadius, mesh)) {
        c.crowd.reset();
        return;
    }
    // Agents leave their avoidance type at 0, so this slot's settings apply to them.
    dtObstacleAvoidanceParams avoidance = *c.crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    c.crowd->setObstacleAvoidanceParams(0, &avoidance);
    for (NavMeshAgent* a : c.agents) a->Rejoin();
}

void NavCrowd::Step(float dt) {
    CrowdState& c = C();
    if (!c.crowd || dt <= 0) return;
    for (NavMeshAgent* a : c.agents) a->BeforeStep();
    c.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : c.agents) a->AfterStep(dt);
}

}  // namespace platform
