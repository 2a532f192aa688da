#pragma once
// A linked GL program with cached uniform locations. After linking, every active
// uniform whose name starts with '_' is tied to the global shader value of that name
// (Shader.h), and ApplyGlobals() uploads them when they have changed. The UI toolkit
// builds its own programs with this. Main thread, context current.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/GlApi.h"

#include <glm/mat4x4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class ShaderProgram {
public:
    explicit ShaderProgram(const GlApi& gl) : gl_(&gl) {}
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the driver's log in the error log. `attributes`
    // binds attribute names to locations before linking. `label` names it in logs.
    bool Build(std::string_view label, std::string_view vertexSource, std::string_view fragmentSource,
               const std::vector<std::pair<int, std::string>>& attributes = {});
    bool valid() const { return program_ != 0; }
    GLuint id() const { return program_; }

    void Use() const;
    GLint Location(std::string_view name) const;  // -1 when the program has no such uniform

    // Set on the program in use.
    void SetInt(std::string_view name, int v) const;
    void SetFloat(std::string_view name, float v) const;
    void SetVector(std::string_view name, const Vector2& v) const;
    void SetVector(std::string_view name, const Vector3& v) const;
    void SetVector(std::string_view name, const Vector4& v) const;
    void SetColor(std::string_view name, const Color& c) const;
    void SetMatrix(std::string_view name, const glm::mat4& m) const;

    // Uploads the global shader values this program reads, when they changed since its
    // last upload. Call with the program in use.
    void ApplyGlobals();

private:
    void CollectGlobals();

    const GlApi* gl_;
    GLuint program_ = 0;
    std::string label_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
    struct Global {
        int id;
        GLint location;
        GLenum type;
    };
    std::vector<Global> globals_;
    uint64_t globalsVersion_ = 0;
};

} // namespace engine
