/*
 * Lays out styled text in pixels around the pivot and keeps the quads, the lines and a caret
 * position for each source byte. Populate reuses the last result while text, settings and font
 * atlas are unchanged, and otherwise runs Generate. Generate first fills lines with measured
 * glyphs, wrapping as it goes, then chooses which lines fit, and last places them by the anchor.
 * Positions are indexed by bytes of the source, tags included, so a caret can be found for any
 * offset in the original string.
 */
#include "platform/ui/text_generator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/math/mathf.h"
#include "platform/ui/font.h"

namespace platform {

namespace {

// The code point at byte i; a malformed sequence reads as U+FFFD one byte long.
uint32_t DecodeUtf8(std::string_view s, size_t i, size_t& length) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b = byte(i);
    length = 1;
    if (b < 0x80) return b;
    size_t n = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0xFFFD;
    // The mask keeps the lead byte's payload. For C3 A9, n is 2 and the mask 0x1F, leaving 3; the
    // next byte adds 0x29, and 3 × 64 + 41 = 233, U+00E9.
    uint32_t cp = b & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Set only once all continuation bytes have passed; until then the length stays 1, so the
    // caller resumes at the very next byte.
    length = n;
    return cp;
}

// These are the places where a line may wrap; a no-break space is not among them and holds its
// words together.
bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

// One code point as laid out. Until Line::Add runs, x holds just the kerning against the glyph
// before.
struct Item {
    size_t src = 0, length = 1;
    float x = 0;  // pen from the line's start, kerning included
    float advance = 0;
    bool space = false;
    Font::Glyph glyph;
    Color color;
    int ascent = 0, lineSkip = 0;
};

// The line's ascent and lineSkip are the largest among its items and runs, so mixed sizes share
// one baseline.
struct Line {
    std::vector<Item> items;
    size_t srcStart = 0;
    int ascent = 0, lineSkip = 0;
    float pen = 0;  // where the next glyph goes
    // Up to the last glyph that is not white space, so trailing spaces do not shift alignment.
    float Width() const {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (!it->space) return it->x + it->advance;
        return 0;
    }
    void Add(Item item) {
        // With the pen at 20, a kerning of -1 and an advance of 8, the glyph sits at 19 and the
        // pen moves to 27.
        item.x += pen;
        pen = item.x + item.advance;
        ascent = std::max(ascent, item.ascent);
        lineSkip = std::max(lineSkip, item.lineSkip);
        items.push_back(item);
    }
};

// Fractions along x and y (from the top) that the anchor puts the text at.
void AnchorFractions(TextAnchor a, float& h, float& v) {
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so h = 2 × 0.5 = 1 and
    // v = 1 × 0.5.
    int i = static_cast<int>(a);
    h = static_cast<float>(i % 3) * 0.5f;
    v = static_cast<float>(i / 3) * 0.5f;
}

}  // namespace

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings) {
    if (!settings.font) {
        valid_ = false;
        verts_.clear();
        // One entry per byte and one for the end, so caret lookups stay in range without a font
        // too.
        characters_.assign(text.size() + 1, {});
        lines_.clear();
        visibleChars_ = 0;
        extents_ = {};
        return false;
    }
    // The atlas version is part of the key because texture coordinates go stale when the atlas
    // starts over, even if the text has not changed.
    if (valid_ && atlasVersion_ == settings.font->atlasVersion() && text == text_ &&
        settings == settings_)
        return true;
    // Starting the atlas over mid-way leaves the glyphs placed before it stale: once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t version = settings.font->atlasVersion();
        Generate(text, settings);
        atlasVersion_ = settings.font->atlasVersion();
        if (atlasVersion_ == version) break;
    }
    text_ = text;
    settings_ = settings;
    valid_ = true;
    return true;
}

bool TextGenerator::Generate(const std::string& text, const TextGenerationSettings& s) {
    verts_.clear();
    lines_.clear();
    Font& font = *s.font;
    float scale = s.scaleFactor > 0 ? s.scaleFactor : 1;
    Vector2 ext = s.generationExtents * scale;
    // The origin is the pivot: extents of 200 × 100 with a centred pivot run from -100 to 100 and
    // from -50 to 50.
    Rect box(-s.pivot.x * ext.x, -s.pivot.y * ext.y, ext.x, ext.y);
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;

    // There is at least one line from the start, which back() and front() below depend on.
    std::vector<Line> lines(1);
    for (const TextRun& run : Text::Parse(text, s.fontSize, s.fontStyle, s.richText)) {
        if (run.newLine) {
            // The line begins right after its break, before any tags that open it.
            lines.emplace_back();
            // Searching from source - 1 skips an empty run's own break. In "a\n<b>c" the run
            // starts at 5, the break is found at 1 and the line starts at 2.
            size_t br = run.source > 0 ? text.rfind('\n', run.source - 1) : std::string::npos;
            lines.back().srcStart = br == std::string::npos ? run.source : br + 1;
        }
        float wanted = static_cast<float>(run.fontSize) * scale;
        int px = std::clamp(Mathf::RoundToInt(wanted), 0, Font::kMaxPixelSize);
        Font::Metrics m = px > 0 ? font.GetMetrics(px, run.bold, run.italic) : Font::Metrics{};
        Line* line = &lines.back();
        // Done before any glyph is read, so an empty run still gives its blank line a height.
        line->ascent = std::max(line->ascent, m.ascent);
        line->lineSkip = std::max(line->lineSkip, m.lineSkip);
        if (px == 0) continue;
        Color color = run.ColorOver(s.color);
        // Reset for each run: there is no kerning across a change of style.
        uint32_t previous = 0;
        for (size_t i = 0; i < run.text.size();) {
            Item item;
            uint32_t cp = DecodeUtf8(run.text, i, item.length);
            item.src = run.source + i;
            i += item.length;
            item.space = IsSpace(cp);
            item.color = color;
            item.ascent = m.ascent;
            item.lineSkip = m.lineSkip;
            // Other control characters draw nothing and take no width, but their bytes still get a
            // position.
            if (cp >= 0x20 || cp == '\t') {
                uint32_t drawn = cp == '\t' ? ' ' : cp;
                if (const Font::Glyph* g = font.GetGlyph(drawn, px, run.bold, run.italic))
                    item.glyph = *g;
                // A tab is four spaces wide wherever it stands; it does not align to tab stops.
                item.advance = static_cast<float>(item.glyph.advance) * (cp == '\t' ? 4.0f : 1.0f);
                if (previous)
                    item.x =
                        static_cast<float>(font.Kerning(px, run.bold, run.italic, previous, drawn));
                previous = drawn;
            }
            line = &lines.back();
            bool overflows = line->pen + item.x + item.advance > box.width + 0.01f;
            // Spaces may hang over the edge, as Width ignores them at the end. A line must hold
            // something before it wraps, so a box narrower than one glyph still gets one glyph per
            // line.
            if (wrap && overflows && !item.space && !line->items.empty()) {
                // Carry the word being written over to a new line; a word longer than the
                // line breaks where it reaches the edge.
                auto lastSpace = std::find_if(line->items.rbegin(), line->items.rend(),
                                              [](const Item& it) { return it.space; });
                // base() points just past the space, so the space stays on the old line. With no
                // space it points at the first item, and the line after this one empties the list
                // so that the long word is split.
                std::vector<Item> carried(lastSpace.base(), line->items.end());
                if (lastSpace == line->items.rend()) carried.clear();
                line->items.erase(line->items.end() - static_cast<long>(carried.size()),
                                  line->items.end());
                Line next;
                next.srcStart = carried.empty() ? item.src : carried.front().src;
                next.ascent = m.ascent;
                next.lineSkip = m.lineSkip;
                for (size_t k = 0; k < carried.size(); ++k) {
                    Item c = carried[k];
                    // Kerning against the glyph before stays only inside the word.
                    float kern = k == 0 ? 0.0f : c.x - (carried[k - 1].x + carried[k - 1].advance);
                    c.x = kern;
                    next.Add(c);
                }
                item.x = carried.empty() ? 0.0f : item.x;
                lines.push_back(std::move(next));
                // The push may have reallocated lines, so the old pointer can no longer be used.
                line = &lines.back();
            }
            line->Add(item);
        }
    }

    // Lines top to bottom; those that do not fit are cut when truncating.
    std::vector<float> heights;
    int fallbackSkip = font.LineHeight(std::clamp(
        Mathf::RoundToInt(static_cast<float>(s.fontSize) * scale), 1, Font::kMaxPixelSize));
    for (Line& l : lines) {
        // Happens when the line's runs all round to a size of 0 pixels.
        if (l.lineSkip == 0) l.lineSkip = fallbackSkip;
        heights.push_back(static_cast<float>(l.lineSkip) * s.lineSpacing);
    }
    size_t visible = lines.size();
    float visibleHeight = 0;
    // Whole lines are taken from the top: with heights of 20 and a box of 50, two fit and the
    // third would need 60.
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        visible = 0;
        while (visible < lines.size() && visibleHeight + heights[visible] <= box.height + 0.01f)
            visibleHeight += heights[visible++];
    } else {
        for (float h : heights) visibleHeight += h;
    }
    float hFrac = 0, vFrac = 0;
    AnchorFractions(s.textAnchor, hFrac, vFrac);
    // With a box 100 high and 40 of text, a middle anchor starts 30 below the top. Overflowing
    // text of 140 starts 20 above it and so spills evenly at both ends.
    float top = box.yMax() - (box.height - visibleHeight) * vFrac;

    characters_.assign(text.size() + 1, {});
    std::vector<bool> placed(text.size() + 1, false);
    std::vector<std::pair<size_t, Vector2>> lineStarts;
    float lineTop = top, left = 0, right = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        float width = l.Width();
        float x0 = box.xMin() + (box.width - width) * hFrac;
        float baseline = lineTop - static_cast<float>(l.ascent);
        bool shown = i < visible;
        if (shown) {
            left = i == 0 ? x0 : std::min(left, x0);
            right = i == 0 ? x0 + width : std::max(right, x0 + width);
        }
        lineStarts.emplace_back(l.srcStart, Vector2(x0, lineTop));
        for (const Item& it : l.items) {
            // All bytes of a multi-byte character share one position.
            for (size_t b = it.src; b < it.src + it.length && b < text.size(); ++b) {
                characters_[b] = {{x0 + it.x, lineTop}, it.advance};
                placed[b] = true;
            }
            const Font::Glyph& g = it.glyph;
            // Cut lines and glyphs without a bitmap add no quad, yet their positions have been
            // recorded above.
            if (!shown || g.width <= 0) continue;
            float gx = x0 + it.x + static_cast<float>(g.left);
            float gy = baseline + static_cast<float>(g.top);
            float gw = static_cast<float>(g.width), gh = static_cast<float>(g.height);
            const Rect& uv = g.uv;
            // Bottom-left, top-left, top-right, bottom-right, always four at a time: AddGlyphQuads
            // reads them in such groups.
            verts_.push_back({{gx, gy - gh, 0}, it.color, {uv.xMin(), uv.yMin()}});
            verts_.push_back({{gx, gy, 0}, it.color, {uv.xMin(), uv.yMax()}});
            verts_.push_back({{gx + gw, gy, 0}, it.color, {uv.xMax(), uv.yMax()}});
            verts_.push_back({{gx + gw, gy - gh, 0}, it.color, {uv.xMax(), uv.yMin()}});
        }
        lines_.push_back({static_cast<int>(l.srcStart), heights[i], lineTop});
        lineTop -= heights[i];
    }
    // Bytes that drew nothing stand where the pen was: after the glyph before them, or at the
    // start of their line.
    Vector2 pen = lineStarts.front().second;
    size_t nextStart = 0;
    for (size_t b = 0; b <= text.size(); ++b) {
        // Entering a line moves the pen to its start, so the bytes of a tag that opens a line
        // stand there and not at the end of the line before.
        while (nextStart < lineStarts.size() && lineStarts[nextStart].first <= b) {
            if (!placed[b]) pen = lineStarts[nextStart].second;
            ++nextStart;
        }
        if (placed[b]) {
            pen = characters_[b].cursorPos + Vector2(characters_[b].charWidth, 0);
            continue;
        }
        characters_[b] = {pen, 0};
    }
    // A count of source bytes, tags included, up to where the first cut line begins.
    visibleChars_ =
        static_cast<int>(visible < lines.size() ? lines[visible].srcStart : text.size());
    extents_ = visible > 0 ? Rect::MinMaxRect(left, top - visibleHeight, right, top) : Rect();
    return true;
}

}  // namespace platform
