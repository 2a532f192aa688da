#pragma once
// Global shader values: named floats, ints and vectors that every material's shaders
// see (a uniform of the same name in any program receives the value, converted to the
// uniform's type). The curved world lives here: "_Curvature" (vec4, xy used),
// "_Distance" (float), "_UseCurved" (int, 1 on, -1 off). A value never written reads 0.
// Names map to ids once (PropertyToID) so hot paths skip the string lookup.
// Main thread only.
#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class ShaderValueType { None, Float, Int, Vector };

struct ShaderValue {
    ShaderValueType type = ShaderValueType::None;
    Vector4 value{0.0f};  // Float and Int keep theirs in x
};

class Shader {
public:
    static int PropertyToID(std::string_view name);
    static std::string PropertyName(int id);  // "" for an unknown id

    static void SetGlobalFloat(int id, float v);
    static void SetGlobalInt(int id, int v);
    static void SetGlobalVector(int id, const Vector4& v);
    static void SetGlobalColor(int id, const Color& c);
    static void SetGlobalFloat(std::string_view name, float v) { SetGlobalFloat(PropertyToID(name), v); }
    static void SetGlobalInt(std::string_view name, int v) { SetGlobalInt(PropertyToID(name), v); }
    static void SetGlobalVector(std::string_view name, const Vector4& v) { SetGlobalVector(PropertyToID(name), v); }
    static void SetGlobalColor(std::string_view name, const Color& c) { SetGlobalColor(PropertyToID(name), c); }

    static float GetGlobalFloat(int id);
    static int GetGlobalInt(int id);
    static Vector4 GetGlobalVector(int id);
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    static int GetGlobalInt(std::string_view name) { return GetGlobalInt(PropertyToID(name)); }
    static Vector4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
    static ShaderValue GetGlobal(int id);

    // Raised by every write; lets the GL backend upload only after a change.
    static uint64_t globalsVersion();
    static void ForEachGlobal(const std::function<void(int id, const ShaderValue&)>& fn);
    // Forgets every value (ids stay valid). For tests and engine restarts.
    static void ResetGlobals();
};

} // namespace engine
