/*
 * Runs the registration functions in table order, on the first call only.
 */
#include "app/type_setup.h"

#include "app/folder_registrations.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    for (auto registerFolder : kFolderRegistrations) registerFolder();
}

}  // namespace app
