#pragma once
#include "platform/core/component.h"

namespace platform {

// Clips the drawing of everything below it to its rectangle; pointers outside the rectangle
// miss what it clips.
class RectMask2D : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
    }
};

}  // namespace platform
