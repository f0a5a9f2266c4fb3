/*
 * Turns a string with rich-text tags into styled runs, and draws the laid-out glyphs as quads.
 * Parse scans the source once and feeds a RunBuilder, which keeps the stack of open tags and cuts
 * a run at each style change or line break. OnPopulateMesh has the cached generator lay the string
 * out in screen pixels, then AddGlyphQuads scales the result back to canvas units. The generator
 * must therefore be populated before its quads are added.
 */
#include "platform/ui/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/render/texture2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_generator.h"
#include "platform/ui/vertex_helper.h"

namespace platform {

namespace {

// The name is a view into the source text, so a tag must not outlive the string being parsed.
struct OpenTag {
    std::string_view name;
    int size = 0;
    Color color;
};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Takes a lower-case name or # with six or eight hex digits, either inside a matching pair of
// quotes. "#FF8000" gives 1, 128 / 255 ≈ 0.502 and 0, with alpha left at 1.
std::optional<Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    static constexpr std::pair<std::string_view, Color> named[] = {
        {"black", Color::black()}, {"blue", Color::blue()},         {"cyan", {0, 1, 1, 1}},
        {"green", Color::green()}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"magenta", {1, 0, 1, 1}}, {"orange", {1, 0.65f, 0, 1}},    {"red", Color::red()},
        {"white", Color::white()}, {"yellow", Color::yellow()},
    };
    for (const auto& [name, c] : named)
        if (v == name) return c;
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        auto hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
        if (!hi || !lo) return std::nullopt;
        channels[k] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// A tag's text between '<' and '>' as an opening tag; none when it is not one we know.
std::optional<OpenTag> ParseOpening(std::string_view tag) {
    if (tag == "b" || tag == "i") return OpenTag{tag};
    size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
    if (name == "size") {
        int size = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The whole value must be a positive number: "12px", "0" and a number too large for int
        // are refused, and the tag is then shown as text.
        if (ec != std::errc() || end != value.data() + value.size() || size <= 0)
            return std::nullopt;
        return OpenTag{name, size};
    }
    if (name == "color") {
        auto c = ParseColor(value);
        if (!c) return std::nullopt;
        return OpenTag{name, 0, *c};
    }
    return std::nullopt;
}

// Collects text until its style or line ends, then emits it as one run. Each line gets at least
// one run, an empty one if need be, so blank lines survive into the layout; "a\n\nb" gives "a", ""
// and "b", the last two marked newLine.
class RunBuilder {
public:
    RunBuilder(int fontSize, FontStyle style) : baseSize_(fontSize), baseStyle_(style) {}

    // `at`: where s starts in the source text.
    void Add(std::string_view s, size_t at) {
        // Pieces joined here are neighbours in the source, because a recognised tag flushes first.
        // A byte's offset in the run plus the run's start is thus its place in the source.
        if (current_.empty()) currentStart_ = at;
        current_.append(s);
    }
    void NewLine(size_t at) {
        Flush();
        if (!lineHasRun_) Emit(std::string(), at);
        // The break is held as a flag and passes to the next run emitted, whichever style that
        // has.
        pendingNewLine_ = true;
        lineHasRun_ = false;
    }
    // Text before a style change keeps the style it was written in.
    void Open(const OpenTag& tag) {
        Flush();
        tags_.push_back(tag);
    }
    bool Close(std::string_view name) {
        // Only the innermost open tag can be closed: in "<b><i>x</b>" the last tag does not match
        // and stays as text.
        if (tags_.empty() || tags_.back().name != name) return false;
        // Must come before the pop, or the text inside the tag would lose its style.
        Flush();
        tags_.pop_back();
        return true;
    }
    std::vector<TextRun> Finish(size_t end) {
        Flush();
        // Even an empty string yields one run, which gives its single line a font size. The runs
        // are moved out, so the builder is finished after this.
        if (!lineHasRun_) Emit(std::string(), end);
        return std::move(runs_);
    }

private:
    void Flush() {
        if (!current_.empty()) Emit(std::move(current_), currentStart_);
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        current_.clear();
    }
    void Emit(std::string text, size_t start) {
        TextRun run;
        run.text = std::move(text);
        run.source = start;
        run.fontSize = baseSize_;
        run.bold = baseStyle_ == FontStyle::Bold || baseStyle_ == FontStyle::BoldAndItalic;
        run.italic = baseStyle_ == FontStyle::Italic || baseStyle_ == FontStyle::BoldAndItalic;
        // From the outermost tag inward: the innermost size and colour win, while bold and italic
        // add to the base style.
        for (const OpenTag& t : tags_) {
            if (t.name == "size") run.fontSize = t.size;
            if (t.name == "color") {
                run.hasColor = true;
                run.color = t.color;
            }
            run.bold = run.bold || t.name == "b";
            run.italic = run.italic || t.name == "i";
        }
        run.newLine = pendingNewLine_;
        pendingNewLine_ = false;
        lineHasRun_ = true;
        runs_.push_back(std::move(run));
    }

    int baseSize_;
    FontStyle baseStyle_;
    std::vector<OpenTag> tags_;
    std::vector<TextRun> runs_;
    std::string current_;
    size_t currentStart_ = 0;
    bool pendingNewLine_ = false;
    bool lineHasRun_ = false;
};

}  // namespace

std::vector<TextRun> Text::Parse(const std::string& text, int fontSize, FontStyle style,
                                 bool richText) {
    RunBuilder builder(fontSize, style);
    std::string_view rest(text);
    // Holds as long as rest stays a tail of text, which each step below keeps by cutting from the
    // front.
    auto at = [&] { return static_cast<size_t>(rest.data() - text.data()); };
    while (!rest.empty()) {
        // With rich text off, '<' is an ordinary character and only line breaks split the text.
        size_t stop = rest.find_first_of(richText ? "\n<" : "\n");
        builder.Add(rest.substr(0, stop), at());
        if (stop == std::string_view::npos) break;
        rest = rest.substr(stop);
        if (rest[0] == '\n') {
            builder.NewLine(at());
            rest = rest.substr(1);
            continue;
        }
        size_t close = rest.find('>');
        // Without a closing '>' the tag is empty, which neither branch below accepts.
        std::string_view tag =
            close == std::string_view::npos ? std::string_view() : rest.substr(1, close - 1);
        bool handled = false;
        if (!tag.empty() && tag[0] == '/') {
            handled = builder.Close(tag.substr(1));
        } else if (auto open = ParseOpening(tag)) {
            builder.Open(*open);
            handled = true;
        }
        if (handled) {
            rest = rest.substr(close + 1);
        } else {
            // Just the '<' is taken as text and the scan goes on right behind it, so in "<<b>" the
            // second '<' still opens a bold tag.
            builder.Add("<", at());
            rest = rest.substr(1);
        }
    }
    return builder.Finish(text.size());
}

// Defined here, where TextGenerator is complete: unique_ptr needs the full type to delete it.
Text::Text() = default;
Text::~Text() = default;

float Text::pixelsPerUnit() const {
    Canvas* c = canvas();
    float scale = c ? c->rootCanvas()->scaleFactor() : 1.0f;
    // Callers divide by this, so a scale of zero or less becomes 1.
    return scale > 0 ? scale : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = font.get();
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.richText = supportRichText;
    s.textAnchor = alignment;
    s.lineSpacing = lineSpacing;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.color = color;
    // Extents stay in canvas units; the generator multiplies them by scaleFactor itself.
    s.generationExtents = extents;
    RectTransform* rt = rectTransform();
    s.pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
    s.scaleFactor = pixelsPerUnit();
    return s;
}

TextGenerator& Text::cachedTextGenerator() const {
    // Made on first use, even from const methods, hence the mutable member.
    if (!generator_) generator_ = std::make_unique<TextGenerator>();
    return *generator_;
}

void Text::AddGlyphQuads(VertexHelper& vh) const {
    const std::vector<UIVertex>& verts = cachedTextGenerator().verts();
    if (verts.empty()) return;
    // Generated positions are pixels: at a scale of 2, pixel 31 becomes 15.5 units.
    float unitsPerPixel = 1.0f / pixelsPerUnit();
    // Whole quads move together onto the pixel grid, so glyphs stay sharp and evenly spaced.
    Vector2 first(verts[0].position.x * unitsPerPixel, verts[0].position.y * unitsPerPixel);
    // The shift is worked out for the first vertex and used for all, since rounding each glyph
    // alone would make the gaps uneven.
    Vector2 rounding = PixelAdjustPoint(first) - first;
    bool snap = rounding != Vector2::zero();
    std::array<UIVertex, 4> quad;
    for (size_t i = 0; i + 3 < verts.size(); i += 4) {
        for (size_t k = 0; k < 4; ++k) {
            quad[k] = verts[i + k];
            quad[k].position = quad[k].position * unitsPerPixel;
            if (snap) quad[k].position += Vector3(rounding.x, rounding.y, 0);
        }
        vh.AddUIVertexQuad(quad);
    }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    if (!font) return;
    RectTransform* rt = rectTransform();
    // Without a rectangle the extents are zero, so wrapping and truncation work against an empty
    // box.
    Vector2 extents = rt ? rt->size() : Vector2::zero();
    cachedTextGenerator().Populate(text, GetGenerationSettings(extents));
    AddGlyphQuads(vh);
}

Texture2D* Text::mainTexture() const {
    Font* f = font.get();
    // The quads' texture coordinates come from the font's glyphs, so they fit this atlas and no
    // other texture.
    return f ? f->atlas() : Graphic::mainTexture();
}

}  // namespace platform
