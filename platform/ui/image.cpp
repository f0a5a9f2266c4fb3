#include "platform/ui/image.h"

#include "platform/math/mathf.h"

namespace platform {

float Image::fillAmount() const {
    return Mathf::Clamp01(fillAmount_);
}

void Image::set_fillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace platform
