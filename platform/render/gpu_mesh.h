#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// The one vertex layout every built-in shader reads (attribute locations 0 to 3).
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// What a skinned vertex adds (attribute locations 4 and 5): up to four joints and their weights.
struct GpuSkinVertex {
    float joints[4];
    float weights[4];
};

enum class Primitive { Triangles, Lines };

// Vertex and index buffers with their vertex array. Uploading again reuses the buffers while
// they are large enough, so meshes rebuilt every frame (cones, lines, particles) stay cheap.
class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Upload(std::span<const GpuVertex> vertices, std::span<const uint32_t> indices);
    // The skin attributes beside the vertices last uploaded (a skinned mesh's, after Upload).
    void UploadSkin(std::span<const GpuSkinVertex> skin);
    // Draws `count` indices from `first`.
    void Draw(uint32_t first, uint32_t count, Primitive primitive = Primitive::Triangles) const;
    // Made in the current GL context and not yet released.
    bool valid() const;
    uint32_t indexCount() const { return indexCount_; }

private:
    void Release();
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, skinVbo_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0, skinCapacity_ = 0;
    uint32_t indexCount_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace platform
