#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace platform {

class Font;
class TextGenerator;
struct TextGenerationSettings;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

template <>
struct EnumNames<TextAnchor> {
    static constexpr EnumEntry items[] = {
        {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
        {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
        {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr EnumEntry items[] = {{"Wrap", 0}, {"Overflow", 1}};
};
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr EnumEntry items[] = {{"Truncate", 0}, {"Overflow", 1}};
};
template <>
struct EnumNames<FontStyle> {
    static constexpr EnumEntry items[] = {
        {"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}};
};

// A stretch of text with one look. Runs never hold a line break: a run that begins a new
// line says so.
struct TextRun {
    std::string text;
    size_t source = 0;  // where text starts in the source, in bytes
    int fontSize = 14;
    bool hasColor = false;  // from a colour tag; otherwise the text's colour
    Color color;
    bool bold = false;
    bool italic = false;
    bool newLine = false;
    // The colour it is drawn in over a text of colour `base`: its tag colour faded with the
    // text, else the text's colour.
    Color ColorOver(const Color& base) const {
        return hasColor ? color.WithAlpha(color.a * base.a) : base;
    }
};

// Text with rich-text tags <size=N>, <color=#RRGGBB[AA]|name>, <b> and <i>. A tag that is
// malformed or closes nothing open is shown as written; tags left open run to the end.
// Without a font it draws nothing.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    std::string text;
    Ref<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("fontStyle", fontStyle);
        v("alignment", alignment);
        v("lineSpacing", lineSpacing);
        v("supportRichText", supportRichText);
        v("horizontalOverflow", horizontalOverflow);
        v("verticalOverflow", verticalOverflow);
    }

    // The text cut into runs of one style each.
    static std::vector<TextRun> Parse(const std::string& text, int fontSize, FontStyle style,
                                      bool richText);

    // Generated pixels per unit: the scale factor of the canvas it is on, so glyphs are drawn
    // at the size they take on screen.
    float pixelsPerUnit() const;
    // This text's settings for a rectangle of `extents`.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // The layout of the last mesh building; texts that lay out other strings (links without
    // their markers) use it too.
    TextGenerator& cachedTextGenerator() const;

    // Its glyphs, from the generator, scaled back to units and snapped to the pixel grid.
    void OnPopulateMesh(VertexHelper& vh) override;
    // The font's glyph atlas.
    Texture2D* mainTexture() const override;

protected:
    // Adds the generator's quads to vh as OnPopulateMesh does.
    void AddGlyphQuads(VertexHelper& vh) const;

private:
    mutable std::unique_ptr<TextGenerator> generator_;
};

}  // namespace platform
