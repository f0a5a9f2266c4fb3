#pragma once
#include <array>
#include <string>

namespace platform {

// The thirty-two layer names; an empty name is an unused layer.
class Layers {
public:
    static constexpr int Count = 32;
    // -1 for a name that no layer bears.
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, const std::string& name);
    static void ResetToDefaults();

private:
    static std::array<std::string, Count>& Names();
};

}  // namespace platform
