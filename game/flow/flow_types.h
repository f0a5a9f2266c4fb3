#pragma once

namespace game {

// Makes the run-wide flow components known to the scene files.
void RegisterFlowTypes();

}  // namespace game
