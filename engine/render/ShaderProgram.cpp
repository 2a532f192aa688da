/*
 * Builds a GL program from two shader stages and feeds its uniforms. Build compiles, links and
 * then records the active uniforms whose names start with an underscore, which ApplyGlobals fills
 * from the Shader table. Other uniforms are set by name through cached locations. The setters and
 * ApplyGlobals write to whichever program is current, so call Use first. GL calls go through gl_,
 * so its context must be current, also when the object is destroyed.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

GLuint Compile(const GlApi& gl, GLenum kind, std::string_view src, const std::string& label) {
    GLuint s = gl.CreateShader(kind);
    const GLchar* text = src.data();
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    GLint len = static_cast<GLint>(src.size());
    gl.ShaderSource(s, 1, &text, &len);
    gl.CompileShader(s);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        gl.GetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        Log::Error("[ShaderProgram] '" + label + "' " + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage does not compile: " + log);
        gl.DeleteShader(s);
        // GL does not use 0 as a shader name, so it can stand for failure.
        return 0;
    }
    return s;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) gl_->DeleteProgram(program_);
}

bool ShaderProgram::Build(std::string_view label, std::string_view vs, std::string_view fs,
                          const std::vector<std::pair<int, std::string>>& attributes) {
    label_ = std::string(label);
    // The old program goes before the new one is tried, so a failed rebuild leaves none. Its
    // cached locations go too, since a new link may number uniforms differently.
    if (program_) {
        gl_->DeleteProgram(program_);
        program_ = 0;
        locations_.clear();
        globals_.clear();
    }
    GLuint v = Compile(*gl_, GL_VERTEX_SHADER, vs, label_);
    // The fragment stage is skipped when the vertex stage failed, so one build logs at most one
    // compile error.
    GLuint f = v ? Compile(*gl_, GL_FRAGMENT_SHADER, fs, label_) : 0;
    if (!v || !f) {
        if (v) gl_->DeleteShader(v);
        return false;
    }
    GLuint p = gl_->CreateProgram();
    gl_->AttachShader(p, v);
    gl_->AttachShader(p, f);
    // Attribute bindings take effect at link time, so they must be set before LinkProgram.
    for (const auto& [loc, name] : attributes) gl_->BindAttribLocation(p, static_cast<GLuint>(loc), name.c_str());
    gl_->LinkProgram(p);
    // The shaders are still attached, so GL only marks them for deletion and frees them together
    // with the program. Doing it here covers both link outcomes.
    gl_->DeleteShader(v);
    gl_->DeleteShader(f);
    GLint ok = GL_FALSE;
    gl_->GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        gl_->GetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
        Log::Error("[ShaderProgram] '" + label_ + "' does not link: " + log);
        gl_->DeleteProgram(p);
        return false;
    }
    // Stored only after a successful link, so a nonzero program_ is one that can be used.
    program_ = p;
    CollectGlobals();
    return true;
}

void ShaderProgram::CollectGlobals() {
    GLint count = 0;
    gl_->GetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        gl_->GetActiveUniform(program_, static_cast<GLuint>(i), sizeof(name) - 1, &len, &size, &type, name);
        // The leading underscore is what marks a uniform as global. The rest are left to the
        // setters.
        if (len <= 0 || name[0] != '_') continue;
        GLint loc = gl_->GetUniformLocation(program_, name);
        // A uniform inside a block is active but has no location of its own, so it is left out.
        // PropertyToID registers the name even if no value has been written yet.
        if (loc >= 0) globals_.push_back(Global{Shader::PropertyToID(name), loc, type});
    }
    // Shader versions start at 1, so 0 makes the next ApplyGlobals upload everything to the new
    // program.
    globalsVersion_ = 0;
}

void ShaderProgram::Use() const { gl_->UseProgram(program_); }

GLint ShaderProgram::Location(std::string_view name) const {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    std::string key(name);
    GLint loc = program_ ? gl_->GetUniformLocation(program_, key.c_str()) : -1;
    // Misses are cached as -1 too, so a name the linker dropped costs one GL query instead of one
    // per call.
    locations_.emplace(std::move(key), loc);
    return loc;
}

void ShaderProgram::SetInt(std::string_view n, int v) const {
    // A name without a location is skipped silently, so callers can set uniforms that a given
    // shader does not use.
    if (GLint l = Location(n); l >= 0) gl_->Uniform1i(l, v);
}
void ShaderProgram::SetFloat(std::string_view n, float v) const {
    if (GLint l = Location(n); l >= 0) gl_->Uniform1f(l, v);
}
void ShaderProgram::SetVector(std::string_view n, const Vector2& v) const {
    if (GLint l = Location(n); l >= 0) gl_->Uniform2f(l, v.x, v.y);
}
void ShaderProgram::SetVector(std::string_view n, const Vector3& v) const {
    if (GLint l = Location(n); l >= 0) gl_->Uniform3f(l, v.x, v.y, v.z);
}
void ShaderProgram::SetVector(std::string_view n, const Vector4& v) const {
    if (GLint l = Location(n); l >= 0) gl_->Uniform4f(l, v.x, v.y, v.z, v.w);
}
void ShaderProgram::SetColor(std::string_view n, const Color& c) const { SetVector(n, Vector4(c.r, c.g, c.b, c.a)); }
void ShaderProgram::SetMatrix(std::string_view n, const glm::mat4& m) const {
    // glm stores matrices by column, as GL expects, so no transpose is requested.
    if (GLint l = Location(n); l >= 0) gl_->UniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}

void ShaderProgram::ApplyGlobals() {
    uint64_t v = Shader::globalsVersion();
    // Uniform values stay with their program, so each program compares its own version and skips
    // the upload when nothing has changed.
    if (v == globalsVersion_) return;
    globalsVersion_ = v;
    for (const Global& g : globals_) {
        Vector4 x = Shader::GetGlobal(g.id).value;  // unset values read 0
        switch (g.type) {
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_2D:
            // The type declared in the shader decides the call, not the type stored. A float
            // global of 2.7 reaches an int uniform as 2, and a sampler takes the number as its
            // texture unit.
            gl_->Uniform1i(g.location, static_cast<int>(x.x));
            break;
        case GL_FLOAT:
            gl_->Uniform1f(g.location, x.x);
            break;
        case GL_FLOAT_VEC2:
            gl_->Uniform2f(g.location, x.x, x.y);
            break;
        case GL_FLOAT_VEC3:
            gl_->Uniform3f(g.location, x.x, x.y, x.z);
            break;
        case GL_FLOAT_VEC4:
            gl_->Uniform4f(g.location, x.x, x.y, x.z, x.w);
            break;
        // Types not listed above, such as matrices, keep whatever value they have in the program.
        default:
            break;
        }
    }
}

} // namespace engine
