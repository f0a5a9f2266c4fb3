#pragma once
#include "platform/core/object.h"
#include "platform/math/rect.h"
#include "platform/ui/graphic.h"

namespace platform {

class Texture2D;  // an asset of platform/render

// A texture, or the part of it uvRect names (in texture fractions), over the rectangle.
class RawImage : public Graphic {
public:
    Ref<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("texture", texture);
        v("uvRect", uvRect);
    }

    void OnPopulateMesh(VertexHelper& vh) override;
    Texture2D* mainTexture() const override;
};

}  // namespace platform
