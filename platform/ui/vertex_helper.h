#pragma once
#include <array>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

// One corner of a UI triangle, in the graphic's local space.
struct UIVertex {
    Vector3 position;
    Color color = Color::white();
    Vector2 uv0;
};

// The mesh a graphic builds for drawing: vertices and a triangle list.
class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(Vector3 position, Color color, Vector2 uv) {
        vertices_.push_back({position, color, uv});
    }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    // Indices of vertices added so far; a triangle naming one that does not exist is dropped.
    void AddTriangle(int a, int b, int c);
    // Four corners in order around the quad (bottom-left, top-left, top-right, bottom-right).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // A rectangle with the matching rectangle of texture coordinates, in one colour.
    void AddQuad(const Rect& r, const Rect& uv, const Color& color);

    void PopulateUIVertex(UIVertex& v, int i) const { v = vertices_[static_cast<size_t>(i)]; }
    void SetUIVertex(const UIVertex& v, int i) { vertices_[static_cast<size_t>(i)] = v; }

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
