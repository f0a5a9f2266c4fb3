#pragma once
#include "platform/math/color.h"

namespace platform {

// Implemented by renderers and UI graphics so that tweens can fade and tint them, and fill
// them, without knowing how they draw.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

class IFillTarget {
public:
    virtual ~IFillTarget() = default;
    virtual float GetFillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};

}  // namespace platform
