#pragma once
// One batched mesh draw item drawn with its instances' matrices from `instanceVbo`, with
// whatever program and state are bound: shared by the camera pass and the shadow pass.
// Main thread, context current.
#include "engine/render/DrawList.h"
#include "engine/render/GlApi.h"

namespace engine {

class GpuCache;

// False (nothing drawn) for an empty sub-mesh or a mesh that cannot be uploaded.
bool DrawInstanced(const GlApi& gl, GpuCache& cache, const DrawItem& item, GLuint instanceVbo);

} // namespace engine
