/*
 * Builds a GlApi table whose entries bump a counter in g_counts instead of reaching a driver. Api
 * first points the whole list at a generic Stub, then replaces the entries whose results callers
 * depend on. The function list also generates the FnId indices and the kNames strings, so Count
 * finds a counter by name while drawCalls adds three by index.
 */
#include "engine/render/GlRecorder.h"

#include <atomic>
#include <cstring>
#include <type_traits>

namespace engine {
namespace {

enum FnId {
#define TURBOLANE_GL_ID(type, fn) Fn##fn,
    TURBOLANE_GL_FUNCTIONS(TURBOLANE_GL_ID)
#undef TURBOLANE_GL_ID
    FnCount
};

// Same order as FnId, because both expand the same list; Count relies on one index fitting both.
const char* const kNames[] = {
#define TURBOLANE_GL_NAME(type, fn) #fn,
    TURBOLANE_GL_FUNCTIONS(TURBOLANE_GL_NAME)
#undef TURBOLANE_GL_NAME
};

uint64_t g_counts[FnCount] = {};
GLuint g_nextName = 1;

template <int Id, typename F>
struct Stub;
// Takes the signature apart, so one template fits the whole list. A non-void result is
// value-initialised, and pointer arguments are left untouched.
template <int Id, typename R, typename... A>
struct Stub<Id, R (*)(A...)> {
    static R Call(A...) {
        ++g_counts[Id];
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

// The kinds of object share one running number: with g_nextName at 7, n = 3 hands out 7, 8 and 9.
template <int Id>
void Gen(GLsizei n, GLuint* out) {
    ++g_counts[Id];
    for (GLsizei i = 0; i < n; ++i) out[i] = g_nextName++;
}

void GetIv(GLuint, GLenum pname, GLint* out, int id) {
    ++g_counts[id];
    *out = (pname == GL_COMPILE_STATUS || pname == GL_LINK_STATUS) ? GL_TRUE : 0;
}

} // namespace

GlApi GlRecorder::Api() {
    GlApi gl;
// Has to run before the replacements below, or it would overwrite them.
#define TURBOLANE_GL_STUB(type, fn) gl.fn = &Stub<Fn##fn, type>::Call;
    TURBOLANE_GL_FUNCTIONS(TURBOLANE_GL_STUB)
#undef TURBOLANE_GL_STUB
    gl.GenBuffers = &Gen<FnGenBuffers>;
    gl.GenVertexArrays = &Gen<FnGenVertexArrays>;
    gl.GenTextures = &Gen<FnGenTextures>;
    gl.GenFramebuffers = &Gen<FnGenFramebuffers>;
    gl.GenRenderbuffers = &Gen<FnGenRenderbuffers>;
    gl.CreateShader = [](GLenum) -> GLuint {
        ++g_counts[FnCreateShader];
        return g_nextName++;
    };
    gl.CreateProgram = []() -> GLuint {
        ++g_counts[FnCreateProgram];
        return g_nextName++;
    };
    gl.GetShaderiv = [](GLuint s, GLenum p, GLint* out) { GetIv(s, p, out, FnGetShaderiv); };
    gl.GetProgramiv = [](GLuint s, GLenum p, GLint* out) { GetIv(s, p, out, FnGetProgramiv); };
    gl.GetUniformLocation = [](GLuint, const GLchar* name) -> GLint {
        ++g_counts[FnGetUniformLocation];
        // Distinct non-negative locations so uniform caching behaves as with a driver.
        return static_cast<GLint>(std::strlen(name) * 31 + static_cast<unsigned char>(name[0])) & 0x3FF;
    };
    gl.CheckFramebufferStatus = [](GLenum) -> GLenum {
        ++g_counts[FnCheckFramebufferStatus];
        return GL_FRAMEBUFFER_COMPLETE;
    };
    gl.GetIntegerv = [](GLenum pname, GLint* out) {
        ++g_counts[FnGetIntegerv];
        *out = pname == GL_MAX_SAMPLES ? 8 : 0;
    };
    gl.GetString = [](GLenum) -> const GLubyte* {
        ++g_counts[FnGetString];
        return reinterpret_cast<const GLubyte*>("recording");
    };
    return gl;
}

// Leaves g_nextName running, so new names do not repeat those handed out before the reset.
void GlRecorder::ResetCounts() {
    for (auto& c : g_counts) c = 0;
}

uint64_t GlRecorder::totalCalls() {
    uint64_t n = 0;
    for (auto c : g_counts) n += c;
    return n;
}

uint64_t GlRecorder::drawCalls() {
    return g_counts[FnDrawArrays] + g_counts[FnDrawElements] + g_counts[FnDrawElementsInstanced];
}

uint64_t GlRecorder::Count(const std::string& function) {
    for (int i = 0; i < FnCount; ++i)
        if (function == kNames[i]) return g_counts[i];
    return 0;
}

} // namespace engine
