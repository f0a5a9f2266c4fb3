/*
 * Sizes and places the active children of each enabled grid in equal cells. UpdateAll runs
 * SetLayout from the shallowest grid down, because an outer grid sets the size an inner one then
 * reads. SetLayout first fits its own rectangle if asked, then works out the cell counts, the
 * aligned start of the block and a position for each child. Enabled grids register themselves in a
 * shared list of bare pointers, so a grid must leave it before it is destroyed.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

std::vector<GridLayoutGroup*>& Enabled() {
    static std::vector<GridLayoutGroup*> grids;
    return grids;
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

// An inactive child, or one without a RectTransform, takes no cell, so later children close the
// gap.
std::vector<RectTransform*> ActiveChildren(const Transform* t) {
    std::vector<RectTransform*> out;
    for (Transform* child : t->children())
        if (child->gameObject()->activeSelf())
            if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

// Rounds a division of counts up: 7 children in lines of 3 give 2 + 1 = 3 lines.
int CeilDiv(int a, int b) {
    return b > 0 ? a / b + (a % b != 0 ? 1 : 0) : a;  // no a + b that could overflow
}

// Where along an axis the alignment puts the block: 0 start, 0.5 middle, 1 end.
float AlignmentFraction(TextAnchor a, int axis) {
    // The enum is read as three rows of three: value 5 gives 5 % 3 = 2, the end across, and 5 / 3
    // = 1, the middle down.
    int i = static_cast<int>(a);
    return static_cast<float>(axis == 0 ? i % 3 : i / 3) * 0.5f;
}

}  // namespace

Vector2Int GridLayoutGroup::CellCounts(int count, float width, float height) const {
    // A constraint count of zero or less is treated as one, so a fixed grid has at least one line
    // to fill.
    int fixed = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) return {fixed, CeilDiv(count, fixed)};
    if (constraint == GridConstraint::FixedRowCount) return {CeilDiv(count, fixed), fixed};
    // n cells have only n - 1 gaps, so one gap is added to the space before dividing: 320 wide
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps an exact fit
    // from rounding down to 2.
    auto fit = [](float space, float cell, float gap) {
        // Sizes come from files: a NaN or a vast size must still give a count an int holds.
        return cell + gap <= 0
                   ? 1
                   : std::max(1, SaturatingCast<int>(
                                     std::floor((space + gap + 0.001f) / (cell + gap)), 1));
    };
    int columns = fit(width - padding.horizontal(), cellSize.x, spacing.x);
    int rows = fit(height - padding.vertical(), cellSize.y, spacing.y);
    return {columns, rows};
}

Vector2 GridLayoutGroup::PreferredSize(int count, float width) const {
    Vector2Int c = CellCounts(count, width, 0);
    int columns = c.x;
    // A flexible grid takes its rows from the child count, as the height passed above is only a
    // placeholder. Its columns are those the width has room for, even when there are fewer
    // children.
    int rows = constraint == GridConstraint::Flexible ? CeilDiv(count, columns) : c.y;
    auto extent = [](int n, float cell, float gap) {
        return n > 0 ? static_cast<float>(n) * cell + static_cast<float>(n - 1) * gap : 0.0f;
    };
    return {padding.horizontal() + extent(columns, cellSize.x, spacing.x),
            padding.vertical() + extent(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::SetLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children = ActiveChildren(transform());
    int n = static_cast<int>(children.size());
    // Fitting comes before the rectangle is read below, so the cells are placed in the new size.
    // Both preferred sides are worked out from the width before either changes.
    if (fitWidth || fitHeight) {
        Vector2 preferred = PreferredSize(n, self->size().x);
        if (fitWidth) self->SetSizeWithCurrentAnchors(0, preferred.x);
        if (fitHeight) self->SetSizeWithCurrentAnchors(1, preferred.y);
    }
    if (n == 0) return;
    Rect r = self->rect();
    Vector2Int counts = CellCounts(n, r.width, r.height);
    bool rowsFirst = startAxis == GridAxis::Horizontal;
    int perLine = std::max(1, rowsFirst ? counts.x : counts.y);
    int lines = CeilDiv(n, perLine);
    // The block counts only the cells in use, so alignment centres what is there: 2 children with
    // room for 4 per row make 2 columns, while 5 children at 3 per row make 3 columns and 2 rows.
    int columns = rowsFirst ? std::min(perLine, n) : lines;
    int rows = rowsFirst ? lines : std::min(perLine, n);
    Vector2 required(
        static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    // Alignment takes its share of the space left over. That space is negative when the cells do
    // not fit, so a centred block then spills out evenly on both sides.
    Vector2 start(static_cast<float>(padding.left) + (r.width - padding.horizontal() - required.x) *
                                                         AlignmentFraction(childAlignment, 0),
                  static_cast<float>(padding.top) + (r.height - padding.vertical() - required.y) *
                                                        AlignmentFraction(childAlignment, 1));
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x = rowsFirst ? i % perLine : i / perLine;
        int y = rowsFirst ? i / perLine : i % perLine;
        // Mirrors inside the block: of 3 columns, column 0 becomes 2, and a part-filled last row
        // starts at the right.
        if (fromRight) x = columns - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        RectTransform* child = children[static_cast<size_t>(i)];
        // Cells hang from the top-left corner; offsets are measured right and down from it.
        child->set_anchorMin({0, 1});
        child->set_anchorMax({0, 1});
        child->set_sizeDelta(cellSize);
        Vector2 topLeft(start.x + static_cast<float>(x) * (cellSize.x + spacing.x),
                        -(start.y + static_cast<float>(y) * (cellSize.y + spacing.y)));
        Vector2 pivot = child->pivot();
        // The position is that of the pivot, not the corner: a first cell of 100 by 100 with a
        // centred pivot and no padding goes to (50, -50).
        child->set_anchoredPosition(
            {topLeft.x + pivot.x * cellSize.x, topLeft.y - (1 - pivot.y) * cellSize.y});
    }
}

void GridLayoutGroup::UpdateAll() {
    // Sorts a copy, so the shared list keeps the order of enabling, which the stable sort also
    // keeps between grids of equal depth.
    std::vector<GridLayoutGroup*> grids = Enabled();
    std::stable_sort(grids.begin(), grids.end(), [](GridLayoutGroup* a, GridLayoutGroup* b) {
        return Depth(a->transform()) < Depth(b->transform());
    });
    for (GridLayoutGroup* g : grids) g->SetLayout();
}

void GridLayoutGroup::OnEnable() {
    Enabled().push_back(this);
}

void GridLayoutGroup::OnDisable() {
    std::erase(Enabled(), this);
}

}  // namespace platform
