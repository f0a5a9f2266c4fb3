#pragma once
#include "platform/core/enum_names.h"
#include "platform/core/graphic_targets.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace platform {

class Sprite;  // an asset of platform/render

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<ImageType> {
    static constexpr EnumEntry items[] = {{"Simple", 0}, {"Filled", 1}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr EnumEntry items[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
};

// A sprite stretched over the rectangle, or a part of it when filled: a strip from one side
// (horizontal, vertical) or a sweep around the centre (radial), fillAmount of the whole.
// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left.
class Image : public Graphic, public IFillTarget {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", sprite);
        v("type", type);
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("fillAmount", fillAmount_);
        v("preserveAspect", preserveAspect);
    }

    // Kept in [0, 1], also when a file gives more.
    float fillAmount() const;
    void set_fillAmount(float amount);
    float GetFillAmount() const override { return fillAmount(); }
    void SetFillAmount(float amount) override { set_fillAmount(amount); }

    void OnPopulateMesh(VertexHelper& vh) override;
    Texture2D* mainTexture() const override;

private:
    float fillAmount_ = 1;
};

}  // namespace platform
