#pragma once
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/ui/text.h"
#include "platform/ui/vertex_helper.h"

namespace platform {

class Font;

struct TextGenerationSettings {
    Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Color color = Color::white();
    Vector2 generationExtents;  // the rectangle to fill, in the text's units
    Vector2 pivot{0.5f, 0.5f};
    // Generated pixels per unit: glyphs are drawn this much larger, so text on a scaled canvas
    // stays sharp. Every output of the generator is in generated pixels.
    float scaleFactor = 1;
    bool operator==(const TextGenerationSettings&) const = default;
};

// Where a character of the source text sits: the pen at the top of its line.
struct UICharInfo {
    Vector2 cursorPos;
    float charWidth = 0;
};

struct UILineInfo {
    int startCharIdx = 0;  // byte of the source text that begins the line
    float height = 0;
    float topY = 0;
};

// Lays text out in a rectangle: rich-text runs, word wrap, alignment, line spacing and
// truncation, and one quad (four vertices) per drawn glyph. Positions are around the
// rectangle's pivot, y up.
class TextGenerator {
public:
    // False, with nothing generated, without a font. Skips the work when the text and settings
    // are those of the last call and the font's atlas has not started over since.
    bool Populate(const std::string& text, const TextGenerationSettings& settings);
    void Invalidate() { valid_ = false; }

    const std::vector<UIVertex>& verts() const { return verts_; }
    // One per byte of the source text and one past its end; bytes that draw nothing (tags,
    // line breaks, the rest of a multi-byte character) share the pen position where they stand.
    const std::vector<UICharInfo>& characters() const { return characters_; }
    const std::vector<UILineInfo>& lines() const { return lines_; }
    // Bytes of the source before the first line cut away by truncation.
    int characterCountVisible() const { return visibleChars_; }
    // The box around the drawn lines.
    Rect rectExtents() const { return extents_; }

private:
    bool Generate(const std::string& text, const TextGenerationSettings& settings);

    std::string text_;
    TextGenerationSettings settings_;
    uint64_t atlasVersion_ = 0;
    bool valid_ = false;
    std::vector<UIVertex> verts_;
    std::vector<UICharInfo> characters_;
    std::vector<UILineInfo> lines_;
    int visibleChars_ = 0;
    Rect extents_;
};

}  // namespace platform
