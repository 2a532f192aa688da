/*
 * Keeps one list of functions and turns it into a struct with a null-initialised pointer for each.
 * The list is a macro that takes another macro and applies it to each pair of type and name. GlApi
 * expands it to declare its members, Load and complete expand it again to fill and test them, and
 * GlRecorder uses it for its counters, names and stubs, so all of these stay in step. A table has
 * to be filled, by Load or by hand, before its entries are called.
 */
#pragma once
// The OpenGL 3.3 core entry points the engine uses, as one table of function pointers.
// The window fills it from the driver (SDL_GL_GetProcAddress); GlRecorder fills it with
// stand-ins that count calls, so the renderer's CPU work can be measured without a GPU.
// The UI toolkit draws through the same table (OverlayContext::gl). Main thread only,
// with the window's context current.
#include <GL/glcorearb.h>

namespace engine {

// X receives the pointer type and the name without its gl prefix. For the pair PFNGLFINISHPROC,
// Finish the struct gets a member Finish, Load asks for "glFinish", and GlRecorder gets the index
// FnFinish and the string "Finish". The name must be spelled exactly as in GL, since Load builds
// the lookup string from it. A new line needs a trailing backslash unless it is the last. An entry
// that answers through a pointer, as GetIntegerv does, also needs its own replacement in
// GlRecorder::Api when callers depend on the value, because the generic stub writes nothing there.
#define TURBOLANE_GL_FUNCTIONS(X)                                          \
    X(PFNGLGETERRORPROC, GetError)                                         \
    X(PFNGLGETSTRINGPROC, GetString)                                       \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                   \
    X(PFNGLENABLEPROC, Enable)                                             \
    X(PFNGLDISABLEPROC, Disable)                                           \
    X(PFNGLVIEWPORTPROC, Viewport)                                         \
    X(PFNGLSCISSORPROC, Scissor)                                           \
    X(PFNGLCLEARPROC, Clear)                                               \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                     \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                     \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                       \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                       \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                       \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                       \
    X(PFNGLCULLFACEPROC, CullFace)                                         \
    X(PFNGLFRONTFACEPROC, FrontFace)                                       \
    X(PFNGLCOLORMASKPROC, ColorMask)                                       \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                   \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                     \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                     \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                     \
    X(PFNGLFINISHPROC, Finish)                                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                     \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                               \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                     \
    X(PFNGLBUFFERDATAPROC, BufferData)                                     \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                               \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                     \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)           \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                   \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                   \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                     \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                 \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)               \
    X(PFNGLCREATESHADERPROC, CreateShader)                                 \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                 \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                               \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                   \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                         \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                               \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                 \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                     \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                     \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                       \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                       \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                       \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                       \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                     \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                     \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                     \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                         \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                   \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                             \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                               \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                     \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                               \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                               \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                     \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                           \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)           \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                 \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)             \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                           \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                         \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                   \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                         \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLGETRENDERBUFFERPARAMETERIVPROC, GetRenderbufferParameteriv)

// Plain data that owns nothing: copying the struct copies the pointers, and both copies then call
// the same functions. A call such as gl.DrawArrays(...) goes straight through the pointer with no
// null test, so calling an entry that was not filled is undefined behaviour.
struct GlApi {
// Defined for the next line and undefined right after it, so the helper does not leak into the
// files that include this header. The nullptr default is what lets Load and complete recognise an
// entry nobody has filled.
#define TURBOLANE_GL_MEMBER(type, name) type name = nullptr;
    TURBOLANE_GL_FUNCTIONS(TURBOLANE_GL_MEMBER)
#undef TURBOLANE_GL_MEMBER

    // Fills every entry through `getProc` ("glDrawArrays" ...); false, naming the first
    // missing one in the log, when the driver lacks any.
    bool Load(void* (*getProc)(const char* name));
    // Tests the pointers themselves and keeps no result from Load, so it also answers for a table
    // filled by hand, such as the one GlRecorder::Api returns. It stops at the first null and logs
    // nothing; a freshly constructed table gives false, and so does one with a single entry
    // missing.
    bool complete() const;
};

} // namespace engine
