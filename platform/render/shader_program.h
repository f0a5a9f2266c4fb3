#pragma once
#include <string>
#include <unordered_map>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"

namespace platform {

// A linked GL program with cached uniform locations. Vertex attributes are bound to the
// locations of GpuVertex (0 position, 1 normal, 2 uv, 3 colour) before linking.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs the compiler's words under `label` and returns false.
    bool Build(const std::string& label, const std::string& vertexSource,
               const std::string& fragmentSource);
    bool valid() const;
    void Use() const;

    // -1 when the program has no such active uniform; setters ignore it then.
    int Location(const std::string& uniform);
    void Set(const std::string& uniform, int value);
    void Set(const std::string& uniform, float value);
    void Set(const std::string& uniform, Vector2 value);
    void Set(const std::string& uniform, Vector3 value);
    void Set(const std::string& uniform, const Color& value);
    void Set(const std::string& uniform, float x, float y, float z, float w);
    void Set(const std::string& uniform, const Matrix4x4& value);
    void SetMat3(const std::string& uniform, const glm::mat3& value);
    // An array of mat3x4: `count` affine matrices given as their three rows of four floats.
    void SetMat3x4Array(const std::string& uniform, const float* rows, int count);

private:
    void Release();
    unsigned program_ = 0;
    uint32_t generation_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace platform
