/*
 * Turns layer names into numbers and bit masks through the Layers table, after making sure through
 * Physics that the settings file which names the layers has been loaded.
 */
#include "platform/physics/layer_mask.h"

#include "platform/core/layers.h"
#include "platform/physics/physics.h"

namespace platform {

namespace {
template <class Names>
int MaskOf(const Names& names) {
    Physics::EnsureSettingsLoaded();
    int mask = 0;
    for (const auto& n : names) {
        int layer = Layers::NameToLayer(std::string(n));
        // Layer 3 adds 8. An unknown name gives -1 and is skipped, since a negative shift is
        // undefined.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    return MaskOf(layerNames);
}

int LayerMask::GetMask(const std::vector<std::string>& layerNames) {
    return MaskOf(layerNames);
}

int LayerMask::NameToLayer(const std::string& layerName) {
    Physics::EnsureSettingsLoaded();
    return Layers::NameToLayer(layerName);
}

const std::string& LayerMask::LayerToName(int layer) {
    Physics::EnsureSettingsLoaded();
    return Layers::LayerToName(layer);
}

}  // namespace platform
