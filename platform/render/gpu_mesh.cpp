/*
 * Keeps geometry in GL buffers behind one vertex array and draws ranges of it. Upload creates the
 * objects on first use or after the GL context was replaced, and otherwise refills them.
 * UploadSkin attaches a second buffer to the same vertex array, so it has to follow an Upload. The
 * stored context generation decides whether the names may still be used.
 */
#include "platform/render/gpu_mesh.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/display.h"
#include "platform/render/gl.h"

namespace platform {

GpuMesh::~GpuMesh() {
    Release();
}

bool GpuMesh::valid() const {
    return vao_ && generation_ == Display::contextGeneration() && Display::hasContext();
}

// GL names mean something only in the context that made them, so after a context change they are
// forgotten without deletion. Zero capacities make the next upload allocate storage afresh.
void GpuMesh::Release() {
    if (valid()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        if (skinVbo_) glDeleteBuffers(1, &skinVbo_);
    }
    vao_ = vbo_ = ibo_ = skinVbo_ = 0;
    vertexCapacity_ = indexCapacity_ = skinCapacity_ = 0;
}

void GpuMesh::Upload(std::span<const GpuVertex> vertices, std::span<const uint32_t> indices) {
    if (!valid()) {
        Release();
        generation_ = Display::contextGeneration();
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The vertex array remembers the index buffer binding but not GL_ARRAY_BUFFER, which is
        // why the reuse branch below rebinds only the vertex buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(GpuVertex);
        const GLint sizes[] = {3, 3, 2, 4};
        const size_t offsets[] = {offsetof(GpuVertex, position), offsetof(GpuVertex, normal),
                                  offsetof(GpuVertex, uv), offsetof(GpuVertex, color)};
        // Each pointer call records the buffer bound at that moment, so vbo_ must be bound before
        // this loop.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsets[i]));
        }
    } else {
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    // Grow by doubling; otherwise overwrite in place.
    size_t vbytes = vertices.size_bytes(), ibytes = indices.size_bytes();
    // With 1000 bytes of capacity, 1200 needed allocates 2000 and 5000 needed allocates 5000.
    // Reallocation drops the old contents, which are rewritten from offset 0 anyway.
    if (vbytes > vertexCapacity_) {
        vertexCapacity_ = std::max(vbytes, vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (vbytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    if (ibytes > indexCapacity_) {
        indexCapacity_ = std::max(ibytes, indexCapacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (ibytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes),
                        indices.data());
    indexCount_ = static_cast<uint32_t>(indices.size());
    glBindVertexArray(0);
}

void GpuMesh::UploadSkin(std::span<const GpuSkinVertex> skin) {
    if (!valid()) return;
    glBindVertexArray(vao_);
    // The attribute layout is recorded once per vertex array; Release zeroes skinVbo_, so a new
    // array gets it again.
    if (!skinVbo_) {
        glGenBuffers(1, &skinVbo_);
        glBindBuffer(GL_ARRAY_BUFFER, skinVbo_);
        const GLsizei stride = sizeof(GpuSkinVertex);
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(GpuSkinVertex, joints)));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(GpuSkinVertex, weights)));
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, skinVbo_);
    }
    size_t bytes = skin.size_bytes();
    if (bytes > skinCapacity_) {
        skinCapacity_ = std::max(bytes, skinCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skinCapacity_), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), skin.data());
    glBindVertexArray(0);
}

void GpuMesh::Draw(uint32_t first, uint32_t count, Primitive primitive) const {
    if (!valid() || count == 0) return;
    glBindVertexArray(vao_);
    // GL takes a byte offset into the bound index buffer, so first = 6 becomes 24.
    glDrawElements(primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES,
                   static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    glBindVertexArray(0);
}

}  // namespace platform
