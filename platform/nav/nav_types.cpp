/*
 * Ties each navigation component type to the name string that the component registry holds for it.
 */
#include "platform/nav/nav_types.h"

#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/scene/component_registry.h"

namespace platform {

void RegisterNavTypes() {
    RegisterComponent<NavMeshAgent>("NavMeshAgent");
    RegisterComponent<NavMeshSurface>("NavMeshSurface");
}

}  // namespace platform
