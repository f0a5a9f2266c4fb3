/*
 * Opens faces from font bytes held in memory and draws glyphs on demand into one atlas texture per
 * font. A request tries the glyph cache, then gets the face for its size and style, renders the
 * glyph, trims it to its inked box and packs it into rows. When the atlas is full it doubles up to
 * a limit, and past that it is emptied and filled again. Both change or drop earlier atlas
 * rectangles and raise the version counters, so rectangles copied before then no longer hold.
 */
#include "platform/ui/font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <iterator>

#include "platform/core/debug.h"
#include "platform/core/file_reader.h"
#include "platform/render/texture2d.h"

namespace platform {

namespace {

uint64_t atlasChanges = 0;   // of every font
constexpr int kPadding = 1;  // between glyphs, so that filtering never bleeds

int StyleBits(bool bold, bool italic) {
    return (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
}

// TTF_Init returns 0 on success, and asking TTF_WasInit first keeps later fonts from starting the
// library again.
bool EnsureTtf(std::string& error) {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    error = std::string("the font library did not start: ") + TTF_GetError();
    return false;
}

}  // namespace

uint64_t Font::atlasChangesOfAnyFont() {
    return atlasChanges;
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::vector<uint8_t> data;
    if (!FileReader::ReadBytes(path, data, error)) {
        error = "font " + path + ": " + error;
        return nullptr;
    }
    return FromMemory(std::move(data), path, error);
}

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> data, const std::string& label,
                                       std::string& error) {
    if (!EnsureTtf(error)) return nullptr;
    std::unique_ptr<Font> font(new Font());
    font->data_ = std::move(data);
    font->label_ = label;
    font->name = label;
    // Opening one size proves that the bytes are a readable font; the face stays cached for later
    // use.
    if (font->data_.empty() || !font->Face(16, false, false)) {
        error = "font " + label + " is not a font SDL2_ttf can read: " + TTF_GetError();
        return nullptr;
    }
    font->atlas_ = std::make_unique<Texture2D>(kFirstAtlasSize, kFirstAtlasSize, Color::clear());
    font->atlas_->wrapMode = TextureWrapMode::Clamp;
    return font;
}

Font::~Font() {
    for (auto& [key, face] : faces_) TTF_CloseFont(face);
}

TTF_Font* Font::Face(int pixelSize, bool bold, bool italic) {
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) return nullptr;
    auto key = std::make_tuple(pixelSize, StyleBits(bold, italic));
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    // SDL reads straight from data_ without copying, so the bytes must stay in place and unchanged
    // while any face is open.
    SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
    // The 1 hands the stream to the library, which closes it even when opening fails.
    TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (face) TTF_SetFontStyle(face, StyleBits(bold, italic));
    faces_[key] = face;  // a size that fails is not tried again
    return face;
}

Font::Metrics Font::GetMetrics(int pixelSize, bool bold, bool italic) {
    TTF_Font* face = Face(pixelSize, bold, italic);
    if (!face) return {};
    // The library gives the descent as a negative number below the baseline; it is negated into a
    // distance, so -4 becomes 4.
    return {TTF_FontAscent(face), -TTF_FontDescent(face), TTF_FontLineSkip(face)};
}

int Font::Kerning(int pixelSize, bool bold, bool italic, uint32_t previous, uint32_t next) {
    TTF_Font* face = Face(pixelSize, bold, italic);
    return face ? TTF_GetFontKerningSizeGlyphs32(face, previous, next) : 0;
}

// Packs left to right in rows, each as tall as its tallest glyph plus padding. A full row starts a
// new one below it. That step is kept even if the height then fails, so a retry after growth
// continues on the new row. False leaves x and y untouched.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > atlasSize_ || h + kPadding > atlasSize_) return false;
    if (shelfX_ + w + kPadding > atlasSize_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > atlasSize_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

// Doubles the atlas in place (batches of this frame may still hold the texture): glyphs keep
// their pixels, and their atlas rectangles shrink to match.
bool Font::GrowAtlas() {
    if (atlasSize_ >= kAtlasSize) return false;
    atlasSize_ *= 2;
    atlas_->Grow(atlasSize_, atlasSize_);
    // Rectangles are fractions of the atlas size: pixel 128 is 0.5 of 256 and 0.25 of 512, so
    // halving keeps each on the same pixels.
    for (auto& [key, g] : glyphs_) g.uv = {g.uv.x / 2, g.uv.y / 2, g.uv.width / 2, g.uv.height / 2};
    ++atlasVersion_;
    ++atlasChanges;
    atlasChanged_ = true;
    return true;
}

// Drops every cached glyph, so pointers handed out by GetGlyph before this are dead and their
// pixels are gone.
void Font::ClearAtlas() {
    glyphs_.clear();
    // In place: batches of this frame may still hold the texture.
    for (int y = 0; y < atlasSize_; ++y)
        for (int x = 0; x < atlasSize_; ++x) atlas_->SetPixel(x, y, Color::clear());
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++atlasVersion_;
    ++atlasChanges;
    atlasChanged_ = true;
}

const Font::Glyph* Font::GetGlyph(uint32_t codepoint, int pixelSize, bool bold, bool italic) {
    auto key = std::make_tuple(codepoint, pixelSize, StyleBits(bold, italic));
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    TTF_Font* face = Face(pixelSize, bold, italic);
    if (!face) return nullptr;
    Glyph g;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &g.advance) != 0)
        g.advance = 0;
    // Blank glyphs such as a space have no box to render; they are cached for their advance and
    // take no atlas room.
    SDL_Surface* rendered = maxX > minX && maxY > minY
                                ? TTF_RenderGlyph32_Blended(face, codepoint, {255, 255, 255, 255})
                                : nullptr;
    SDL_Surface* s =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (s) {
        // The surface's left edge is the pen (or the glyph's overhang left of it) and its top
        // the ascent line; keep only the inked part.
        SDL_LockSurface(s);
        auto alpha = [s](int x, int y) {
            return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
        };
        // Starts as an inverted box, so x1 stays below x0 when no pixel has any alpha and the
        // glyph takes no space.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (alpha(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 >= x0) {
            int w = x1 - x0 + 1, h = y1 - y0 + 1, ax = 0, ay = 0;
            bool placed = Place(w, h, ax, ay);
            while (!placed && GrowAtlas()) placed = Place(w, h, ax, ay);
            if (!placed) {
                Debug::Log("Font " + label_ + ": glyph atlas full, starting it over");
                ClearAtlas();
                Place(w, h, ax, ay);
            }
            // Surface rows run downwards and are written bottom up: with h = 10, row 0 lands on ay
            // + 9.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    atlas_->SetPixel(
                        ax + x, ay + h - 1 - y,
                        Color(1, 1, 1, static_cast<float>(alpha(x0 + x, y0 + y)) / 255.0f));
            // With minX = -2 the surface starts 2 left of the pen, so ink at column 0 gives -2;
            // with minX = 3 it starts at the pen and ink at column 3 gives 3.
            g.left = std::min(0, minX) + x0;
            // Height of the ink's top above the baseline: an ascent of 12 with 3 empty rows gives
            // 9.
            g.top = TTF_FontAscent(face) - y0;
            g.width = w;
            g.height = h;
            // Read only after packing, because growing the atlas changes its size.
            float size = static_cast<float>(atlasSize_);
            g.uv = {static_cast<float>(ax) / size, static_cast<float>(ay) / size,
                    static_cast<float>(w) / size, static_cast<float>(h) / size};
            atlasChanged_ = true;
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return &glyphs_.emplace(key, g).first->second;
}

Texture2D* Font::atlas() {
    // Pixel changes wait until the texture is asked for, so many new glyphs cost a single Apply.
    if (atlasChanged_) {
        atlas_->Apply();
        atlasChanged_ = false;
    }
    return atlas_.get();
}

}  // namespace platform
