#pragma once

namespace app {

// The debug view's line sources (F1 or --debug-draw): every enabled collider's outline, the
// navigation mesh's polygons and each navigation agent's path to its destination.
void InstallDebugView();
void RemoveDebugView();

}  // namespace app
