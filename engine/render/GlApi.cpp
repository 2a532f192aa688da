/*
 * Fills and tests the table by expanding the function list twice: Load fetches and casts the
 * addresses, complete looks for a null.
 */
#include "engine/render/GlApi.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

bool GlApi::Load(void* (*getProc)(const char*)) {
    bool ok = true;
// Loading goes on after a miss, so later entries are still filled; ok lets just the first miss
// reach the log.
#define TURBOLANE_GL_LOAD(type, fn)                                        \
    fn = reinterpret_cast<type>(getProc("gl" #fn));                        \
    if (!fn && ok) {                                                       \
        Log::Error(std::string("[GlApi] the driver has no gl") + #fn);     \
        ok = false;                                                        \
    }
    TURBOLANE_GL_FUNCTIONS(TURBOLANE_GL_LOAD)
#undef TURBOLANE_GL_LOAD
    return ok;
}

bool GlApi::complete() const {
#define TURBOLANE_GL_CHECK(type, fn) \
    if (!fn) return false;
    TURBOLANE_GL_FUNCTIONS(TURBOLANE_GL_CHECK)
#undef TURBOLANE_GL_CHECK
    return true;
}

} // namespace engine
