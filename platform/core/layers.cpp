/*
 * Keeps one program-wide table of layer names, filled with defaults on first use and edited in
 * place.
 */
#include "platform/core/layers.h"

namespace platform {

namespace {
// Slots not named here, such as 3, stay empty.
std::array<std::string, Layers::Count> DefaultNames() {
    std::array<std::string, Layers::Count> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
}  // namespace

std::array<std::string, Layers::Count>& Layers::Names() {
    static std::array<std::string, Count> names = DefaultNames();
    return names;
}

int Layers::NameToLayer(const std::string& name) {
    // Unused layers hold empty names, so an empty search would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = Names();
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < Count; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static, so the reference returned for an out-of-range layer stays valid.
    static const std::string none;
    return layer >= 0 && layer < Count ? Names()[static_cast<size_t>(layer)] : none;
}

void Layers::SetName(int layer, const std::string& name) {
    if (layer >= 0 && layer < Count) Names()[static_cast<size_t>(layer)] = name;
}

void Layers::ResetToDefaults() {
    Names() = DefaultNames();
}

}  // namespace platform
