#include "game/ui/interactive_text.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/math/mathf.h"
#include "platform/ui/font.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_generator.h"

namespace game {

using namespace platform;

void InteractiveText::Bounds2D::AddPoint(Vector2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

bool InteractiveText::Bounds2D::Inside(Vector2 p) const {
    return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y;
}

void InteractiveText::OnPopulateMesh(VertexHelper& toFill) {
    Font* f = font.get();
    if (!f) return;
    auto isMarker = [this](unsigned char c) {
        return c < 0x80 && (c == linkStart || c == linkEnd);
    };
    // Each marker records where it falls in the text without markers: a start marker the
    // index of the link's first character, an end marker the index just past its last.
    std::vector<size_t> marks;
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (isMarker(c)) marks.push_back(i - marks.size());
        if (c != '[' && c != ']') shown.push_back(text[i]);
    }
    RectTransform* rt = rectTransform();
    TextGenerator& generator = cachedTextGenerator();
    generator.Populate(shown, GetGenerationSettings(rt ? rt->size() : Vector2::zero()));
    AddGlyphQuads(toFill);
    if (toFill.currentVertCount() == 0) return;  // the rectangles of before stay

    // From the top of a link's first character to the bottom of the line after its last.
    float unitsPerPixel = 1.0f / pixelsPerUnit();
    int pixelSize = std::clamp(Mathf::RoundToInt(static_cast<float>(fontSize) * pixelsPerUnit()), 1,
                               Font::kMaxPixelSize);
    float lineHeight = static_cast<float>(f->LineHeight(pixelSize)) * unitsPerPixel;
    const std::vector<UICharInfo>& chars = generator.characters();
    bounds_.clear();
    for (size_t k = 0; k + 1 < marks.size(); k += 2) {
        size_t first = std::min(marks[k], chars.size() - 1);
        size_t end = std::min(marks[k + 1], chars.size() - 1);
        Bounds2D b;
        b.AddPoint(chars[first].cursorPos * unitsPerPixel);
        b.AddPoint(chars[end].cursorPos * unitsPerPixel - Vector2(0, lineHeight));
        bounds_.push_back(b);
    }
}

void InteractiveText::OnPointerClick(PointerEventData& eventData) {
    RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocal(eventData.position, local)) return;
    for (size_t i = 0; i < bounds_.size(); ++i) {
        if (!bounds_[i].Inside(local)) continue;
        // More links in the text than targets given: the extra ones have nothing to report.
        if (i < Links.size()) Debug::Log(Links[i]);
    }
}

}  // namespace game
