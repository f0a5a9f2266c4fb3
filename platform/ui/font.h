#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/rect.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class Texture2D;

// A TrueType or OpenType font (SDL2_ttf) with one glyph atlas for every size and style it is
// drawn at. Glyphs are rasterised on first use; headless runs lay text out the same way, so
// tests see the positions the screen would show.
class Font : public Object {
public:
    // Null, with the reason in error, when the file cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    static std::unique_ptr<Font> FromMemory(std::vector<uint8_t> data, const std::string& label,
                                            std::string& error);
    ~Font() override;

    // Pixels at one size; all zero when the size cannot be opened.
    struct Metrics {
        int ascent = 0;   // above the baseline
        int descent = 0;  // below it, as a positive number
        int lineSkip = 0;
    };
    Metrics GetMetrics(int pixelSize, bool bold = false, bool italic = false);
    // Line height in pixels at that size.
    int LineHeight(int pixelSize) { return GetMetrics(pixelSize).lineSkip; }

    struct Glyph {
        int advance = 0;
        // The bitmap's rectangle from the pen on the baseline, y up; empty for white space.
        int left = 0, top = 0, width = 0, height = 0;
        Rect uv;  // in the atlas
    };
    // Null when the size cannot be opened. The glyph is valid until the next call, which may
    // start the atlas over.
    const Glyph* GetGlyph(uint32_t codepoint, int pixelSize, bool bold, bool italic);
    int Kerning(int pixelSize, bool bold, bool italic, uint32_t previous, uint32_t next);

    // The atlas, with any glyphs added since the last call sent along at the next draw.
    Texture2D* atlas();
    // Changes when the atlas had to start over: glyph rectangles from before are stale.
    uint64_t atlasVersion() const { return atlasVersion_; }
    // Counts the growths and restarts of every font's atlas: text laid out before one of them in
    // a frame has stale glyph rectangles, so the frame's UI is laid out again.
    static uint64_t atlasChangesOfAnyFont();

    static constexpr int kMaxPixelSize = 512;
    // The atlas starts small and doubles while its glyphs do not fit, up to the largest size;
    // only a full atlas of that size starts over.
    static constexpr int kFirstAtlasSize = 256;
    static constexpr int kAtlasSize = 1024;
    int atlasSize() const { return atlasSize_; }

private:
    Font() = default;
    TTF_Font* Face(int pixelSize, bool bold, bool italic);
    bool Place(int w, int h, int& x, int& y);
    bool GrowAtlas();
    void ClearAtlas();

    std::vector<uint8_t> data_;
    std::string label_;
    std::map<std::tuple<int, int>, TTF_Font*> faces_;  // by size and style bits
    std::map<std::tuple<uint32_t, int, int>, Glyph> glyphs_;
    std::unique_ptr<Texture2D> atlas_;
    bool atlasChanged_ = false;
    uint64_t atlasVersion_ = 1;
    int atlasSize_ = kFirstAtlasSize;
    // Shelf packing: rows grow up from the bottom of the atlas.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace platform
