#pragma once
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/text.h"
#include "platform/ui/vertex_helper.h"

namespace game {

// A text whose links are written between markers ("Tap [here] now"): it shows the text
// without them, keeps a rectangle around each link and logs the target of a link that is
// clicked.
class InteractiveText : public platform::Text, public platform::IPointerClickHandler {
public:
    // A rectangle in the text's local space; a new one is empty.
    struct Bounds2D {
        platform::Vector2 min{std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::infinity()};
        platform::Vector2 max{-std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()};
        void AddPoint(platform::Vector2 p);
        // Strictly inside on both axes: a point on the border is outside.
        bool Inside(platform::Vector2 p) const;
    };

    // Link markers. Only "[" and "]" are taken out of the shown text; other markers are
    // found but stay (and markers beyond ASCII never match a byte of the text).
    char16_t linkStart = u'[';
    char16_t linkEnd = u']';
    // The link targets in the order the links appear; set by the owner.
    std::vector<std::string> Links;

    template <class V>
    void Fields(V& v) {
        Text::Fields(v);
        v("linkStart", linkStart);
        v("linkEnd", linkEnd);
        v("Links", Links);
    }

    // One per link, in text order; rebuilt by every mesh building that produced glyphs.
    const std::vector<Bounds2D>& bounds() const { return bounds_; }

    void OnPopulateMesh(platform::VertexHelper& toFill) override;
    void OnPointerClick(platform::PointerEventData& eventData) override;

private:
    std::vector<Bounds2D> bounds_;
};

}  // namespace game
