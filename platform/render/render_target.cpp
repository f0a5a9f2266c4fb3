/*
 * Manages an offscreen framebuffer, reads its pixels back and writes pixels as PNG. Ensure comes
 * first: it keeps buffers that still fit and otherwise replaces them, which ends with the default
 * framebuffer bound, so call Bind before drawing. Bind and BindDefault switch the target and the
 * viewport together. ReadPixels returns rows in the order WritePng takes. GL names are tied to the
 * context generation they were made in, and valid decides whether they may still be used.
 */
#include "platform/render/render_target.h"

// Private copy of the writer so no other library can clash with its symbols.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>

#include "platform/core/debug.h"
#include "platform/render/display.h"
#include "platform/render/gl.h"

namespace platform {

RenderTarget::~RenderTarget() {
    Release();
}

bool RenderTarget::valid() const {
    // After a context is recreated the same numbers may name other objects, so fbo_ counts only in
    // its own generation.
    return fbo_ && generation_ == Display::contextGeneration() && Display::hasContext();
}

void RenderTarget::Release() {
    if (valid()) {
        glDeleteFramebuffers(1, &fbo_);
        if (color_) glDeleteRenderbuffers(1, &color_);
        if (depthTexture_)
            glDeleteTextures(1, &depth_);
        else
            glDeleteRenderbuffers(1, &depth_);
    }
    // Cleared even when nothing was deleted: names from a lost context are simply dropped.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool RenderTarget::Ensure(int width, int height, bool withColor, bool depthTexture) {
    if (valid() && width == width_ && height == height_ && withColor == withColor_ &&
        depthTexture == depthTexture_)
        return true;
    // Must come before the fields change, since Release reads depthTexture_ to choose how to
    // delete depth_. The old buffers go even when the new size is then refused.
    Release();
    if (!Display::hasContext() || width <= 0 || height <= 0) return false;
    generation_ = Display::contextGeneration();
    width_ = width;
    height_ = height;
    withColor_ = withColor;
    depthTexture_ = depthTexture;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (withColor) {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
        // With no colour attachment, draw and read buffers must be none, or GL may report the
        // framebuffer incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    if (depthTexture) {
        glGenTextures(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling then compares a reference with the stored depth and returns the outcome, 1
        // where the reference is less or equal, instead of the depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    } else {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Debug::LogError("Offscreen framebuffer " + std::to_string(width) + "x" +
                        std::to_string(height) + " is incomplete");
        Release();
    }
    return complete;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::BindDefault(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

std::vector<uint8_t> RenderTarget::ReadPixels() const {
    std::vector<uint8_t> pixels;
    if (!valid() || !withColor_) return pixels;
    size_t row = static_cast<size_t>(width_) * 4;
    pixels.resize(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's first row is the bottom one; images start at the top.
    std::vector<uint8_t> swap(row);
    // Rows are swapped from both ends inward; with height 5, rows 0 and 4 then 1 and 3 trade
    // places and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // An empty result from ReadPixels is caught here. The casts make the product size_t, so a
    // large frame does not overflow int.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Debug::LogError("Screenshot " + path + ": no frame to write");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Debug::LogError("Screenshot " + path + ": cannot write the file");
        return false;
    }
    return true;
}

}  // namespace platform
