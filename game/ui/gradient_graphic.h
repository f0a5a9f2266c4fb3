#pragma once
#include "platform/math/color.h"
#include "platform/ui/graphic.h"
#include "platform/ui/vertex_helper.h"

namespace game {

// A rectangle filled with a four-corner colour gradient. The corner colours are drawn as they
// are: the graphic's own colour does not tint them (its groups still fade it).
class GradientGraphic : public platform::Graphic {
public:
    platform::Color topLeftColor = platform::Color::white();
    platform::Color topRightColor = platform::Color::white();
    platform::Color bottomLeftColor = platform::Color::white();
    platform::Color bottomRightColor = platform::Color::white();

    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("topLeftColor", topLeftColor);
        v("topRightColor", topRightColor);
        v("bottomLeftColor", bottomLeftColor);
        v("bottomRightColor", bottomRightColor);
    }

    void OnPopulateMesh(platform::VertexHelper& vh) override;
};

}  // namespace game
