#pragma once
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/math/vector3.h"
#include "platform/ui/text.h"

namespace platform {

class RectTransform;

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

template <>
struct EnumNames<GridCorner> {
    static constexpr EnumEntry items[] = {
        {"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}};
};
template <>
struct EnumNames<GridAxis> {
    static constexpr EnumEntry items[] = {{"Horizontal", 0}, {"Vertical", 1}};
};
template <>
struct EnumNames<GridConstraint> {
    static constexpr EnumEntry items[] = {
        {"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    // In floats: two large ints from a file would overflow an int sum.
    float horizontal() const { return float(left) + float(right); }
    float vertical() const { return float(top) + float(bottom); }
    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

// Places its active children in cells of one size, filling rows (or columns) from a corner.
// With a fitted size it also grows its own rectangle to hold every cell, as a scroll view's
// content needs.
class GridLayoutGroup : public Behaviour {
public:
    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    bool fitWidth = false;   // set own width to the preferred width
    bool fitHeight = false;  // set own height to the preferred height

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("padding", padding);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("startCorner", startCorner);
        v("startAxis", startAxis);
        v("childAlignment", childAlignment);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
        v("fitWidth", fitWidth);
        v("fitHeight", fitHeight);
    }

    // Columns and rows that hold `count` cells in a rectangle of this width.
    Vector2Int CellCounts(int count, float width, float height) const;
    Vector2 PreferredSize(int count, float width) const;
    void SetLayout();
    // Lays out every enabled grid, outer grids first.
    static void UpdateAll();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
