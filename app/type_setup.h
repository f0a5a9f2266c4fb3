#pragma once

namespace app {

// Makes every component type known to the scene files, once, before the first scene loads.
void RegisterAllTypes();

}  // namespace app
