/*
 * Builds a GL program from two sources, remembers which context generation made it, and sends
 * uniform values by name through a cache of locations. Build must succeed first, and Use must come
 * before the setters, because they write to whichever program is current. When the context is
 * replaced, valid turns false and the program has to be built again.
 */
#include "platform/render/shader_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/debug.h"
#include "platform/render/display.h"
#include "platform/render/gl.h"

namespace platform {

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte is kept, so an empty log still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, which GL never gives to a real shader, so callers can test the result
// directly.
GLuint Compile(const std::string& label, GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Debug::LogError("Shader " + label +
                        (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

// The GL name is deleted only in the generation that created it; in a later context the same
// number could belong to another object. The cached locations go too, since they hold for one
// linked program only.
void ShaderProgram::Release() {
    if (program_ && generation_ == Display::contextGeneration() && Display::hasContext())
        glDeleteProgram(program_);
    program_ = 0;
    locations_.clear();
}

bool ShaderProgram::Build(const std::string& label, const std::string& vertexSource,
                          const std::string& fragmentSource) {
    // The old program goes first, so a failed build leaves none and valid returns false.
    Release();
    GLuint vs = Compile(label, GL_VERTEX_SHADER, vertexSource);
    // Both stages are compiled even when the first fails, so one attempt logs the errors of both.
    GLuint fs = Compile(label, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    const char* attributes[] = {"aPosition", "aNormal", "aUv", "aColor"};
    // Attribute locations take effect at the next link, so they must be bound before it.
    for (GLuint i = 0; i < 4; ++i) glBindAttribLocation(program, i, attributes[i]);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::LogError("Shader " + label + " does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    generation_ = Display::contextGeneration();
    return true;
}

bool ShaderProgram::valid() const {
    return program_ && generation_ == Display::contextGeneration() && Display::hasContext();
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

// A result of -1 is cached as well, so a uniform the program lacks is asked for only once.
int ShaderProgram::Location(const std::string& uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int at = glGetUniformLocation(program_, uniform.c_str());
    locations_.emplace(uniform, at);
    return at;
}

void ShaderProgram::Set(const std::string& u, int value) {
    glUniform1i(Location(u), value);
}
void ShaderProgram::Set(const std::string& u, float value) {
    glUniform1f(Location(u), value);
}
void ShaderProgram::Set(const std::string& u, Vector2 v) {
    glUniform2f(Location(u), v.x, v.y);
}
void ShaderProgram::Set(const std::string& u, Vector3 v) {
    glUniform3f(Location(u), v.x, v.y, v.z);
}
void ShaderProgram::Set(const std::string& u, const Color& c) {
    glUniform4f(Location(u), c.r, c.g, c.b, c.a);
}
void ShaderProgram::Set(const std::string& u, float x, float y, float z, float w) {
    glUniform4f(Location(u), x, y, z, w);
}
// glm stores matrices by column, as GL expects, so no transpose is asked for.
void ShaderProgram::Set(const std::string& u, const Matrix4x4& m) {
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::SetMat3(const std::string& u, const glm::mat3& m) {
    glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}

// GLSL's mat3x4 has three columns of four floats, so each given row fills one column and a matrix
// takes 12 floats.
void ShaderProgram::SetMat3x4Array(const std::string& u, const float* rows, int count) {
    if (count > 0) glUniformMatrix3x4fv(Location(u), count, GL_FALSE, rows);
}

}  // namespace platform
