#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// An offscreen framebuffer: an RGBA8 colour buffer (or none) and a depth buffer that is a
// texture when `depthTexture` is set (shadow maps sample it).
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the buffers when the size or kind changed; false when GL refuses.
    bool Ensure(int width, int height, bool withColor = true, bool depthTexture = false);
    void Bind() const;  // also sets the viewport to the whole target
    static void BindDefault(int width, int height);
    bool valid() const;
    int width() const { return width_; }
    int height() const { return height_; }
    unsigned framebuffer() const { return fbo_; }
    unsigned depthTextureId() const { return depth_; }

    // The colour buffer's pixels, top row first, 4 bytes each.
    std::vector<uint8_t> ReadPixels() const;

private:
    void Release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool withColor_ = true, depthTexture_ = false;
    uint32_t generation_ = 0;
};

// Writes RGBA pixels (top row first) as a PNG; false, with a logged reason, when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace platform
