/*
 * Finds the video memory size by trying the NVIDIA, AMD and Mesa queries in turn and returning the
 * first positive answer in megabytes. Software renderers are turned away by name before any query
 * runs.
 */
#include "engine/render/GraphicsMemory.h"

#include <cstring>
#include <string>

namespace engine {
namespace {
constexpr GLenum kNvxTotalAvailableKb = 0x9048;  // GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
constexpr GLenum kAtiTextureFreeKb = 0x87FC;     // GL_TEXTURE_FREE_MEMORY_ATI
constexpr int kMesaVideoMemoryMb = 0x8187;       // GLX_RENDERER_VIDEO_MEMORY_MESA

} // namespace

bool GraphicsMemory::IsSoftwareRenderer(const char* name) {
    if (!name) return false;
    std::string s(name);
    for (const char* sw : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (s.find(sw) != std::string::npos) return true;
    return false;
}

int GraphicsMemory::Query(const GlApi& gl, void* (*getProc)(const char*)) {
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    if (IsSoftwareRenderer(renderer)) return 0;
    auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(getProc("glGetStringi"));
    // Goes through the extensions by index, because a core profile context no longer offers them
    // as one string. Without the entry point every extension counts as absent.
    auto has = [&](const char* ext) {
        if (!getStringi) return false;
        GLint n = 0;
        gl.GetIntegerv(GL_NUM_EXTENSIONS, &n);
        for (GLint i = 0; i < n; ++i) {
            const char* e = reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (e && std::strcmp(e, ext) == 0) return true;
        }
        return false;
    };
    if (has("GL_NVX_gpu_memory_info")) {
        // Starts at zero so that a query that writes nothing falls through to the next one. The
        // answer is in kilobytes: 8388608 gives 8192.
        GLint kb = 0;
        gl.GetIntegerv(kNvxTotalAvailableKb, &kb);
        if (kb > 0) return kb / 1024;
    }
    if (has("GL_ATI_meminfo")) {
        // This query writes four integers, so the array must hold them all; only the first is
        // used.
        GLint info[4] = {};
        gl.GetIntegerv(kAtiTextureFreeKb, info);
        if (info[0] > 0) return info[0] / 1024;
    }
    using QueryMesa = int (*)(int attribute, unsigned int* value);
    if (auto q = reinterpret_cast<QueryMesa>(getProc("glXQueryCurrentRendererIntegerMESA"))) {
        // Mesa already answers in megabytes, so nothing is divided here.
        unsigned int mb = 0;
        if (q(kMesaVideoMemoryMb, &mb) && mb > 0) return static_cast<int>(mb);
    }
    return 0;
}

} // namespace engine
