/*
 * Draws one tinted quad showing the chosen part of a texture, or plain colour when no texture is
 * set.
 */
#include "platform/ui/raw_image.h"

#include "platform/render/texture2d.h"
#include "platform/ui/vertex_helper.h"

namespace platform {

Texture2D* RawImage::mainTexture() const {
    return texture ? texture.get() : Graphic::mainTexture();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.AddQuad(GetPixelAdjustedRect(), uvRect, color);
}

}  // namespace platform
