#pragma once

namespace platform {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Off, Back, Front };

// The fixed-function state a draw needs. Apply skips the GL calls for what has not changed.
struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;

    void Apply() const;
    // Forget the cached state (after someone else touched GL, or a new context).
    static void Invalidate();
    constexpr bool operator==(const RenderState&) const = default;
};

}  // namespace platform
