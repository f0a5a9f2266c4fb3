#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A set of layers as bits: layer n is bit (1 << n).
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}          // NOLINT: masks and ints mix freely
    constexpr operator int() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }

    // The mask of the named layers; a name that no layer bears adds nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    static int GetMask(const std::vector<std::string>& layerNames);
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }
    // -1 for a name that no layer bears; the empty name for an unused layer.
    static int NameToLayer(const std::string& layerName);
    static const std::string& LayerToName(int layer);

    template <class V>
    void Fields(V& v) {
        v("value", value);
    }
};

}  // namespace platform
