/*
 * Appends triangles and quads to the vertex and index lists, a quad going in as four vertices and
 * two triangles.
 */
#include "platform/ui/vertex_helper.h"

namespace platform {

void VertexHelper::AddTriangle(int a, int b, int c) {
    int n = currentVertCount();
    auto valid = [n](int i) { return i >= 0 && i < n; };
    if (!valid(a) || !valid(b) || !valid(c)) return;
    indices_.insert(indices_.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    // Taken before the corners go in, so it is the first corner's index: with 4 vertices present
    // the triangles are 4, 5, 6 and 6, 7, 4, sharing a diagonal.
    int start = currentVertCount();
    for (const UIVertex& v : quad) AddVert(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddQuad(const Rect& r, const Rect& uv, const Color& c) {
    AddUIVertexQuad({UIVertex{{r.xMin(), r.yMin(), 0}, c, {uv.xMin(), uv.yMin()}},
                     UIVertex{{r.xMin(), r.yMax(), 0}, c, {uv.xMin(), uv.yMax()}},
                     UIVertex{{r.xMax(), r.yMax(), 0}, c, {uv.xMax(), uv.yMax()}},
                     UIVertex{{r.xMax(), r.yMin(), 0}, c, {uv.xMax(), uv.yMin()}}});
}

}  // namespace platform
