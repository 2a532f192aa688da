/*
 * Stores global shader values in one table shared by the process. Names become dense ids that
 * index both names and values, and setters go through Set, which raises the version so that
 * programs can tell when to upload again. Ids outlive ResetGlobals, so callers may cache them.
 */
#include "engine/render/Shader.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Globals {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
    std::vector<ShaderValue> values;  // by id
    // Starts at 1 so that a program holding version 0 sees a difference and uploads on first use.
    uint64_t version = 1;
};

Globals& G() {
    static Globals g;
    return g;
}

void Set(int id, ShaderValueType type, const Vector4& v) {
    auto& g = G();
    if (id < 0 || id >= static_cast<int>(g.names.size())) return;
    // values grows on write, not when a name is registered. With three names known, a first write
    // to id 1 makes three entries, and ids 0 and 2 keep type None.
    if (g.values.size() <= static_cast<size_t>(id)) g.values.resize(g.names.size());
    g.values[id] = ShaderValue{type, v};
    ++g.version;
}

} // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& g = G();
    std::string key(name);
    auto it = g.ids.find(key);
    if (it != g.ids.end()) return it->second;
    int id = static_cast<int>(g.names.size());
    g.ids.emplace(key, id);
    g.names.push_back(std::move(key));
    return id;
}

std::string Shader::PropertyName(int id) {
    auto& g = G();
    return id >= 0 && id < static_cast<int>(g.names.size()) ? g.names[id] : std::string();
}

void Shader::SetGlobalFloat(int id, float v) { Set(id, ShaderValueType::Float, Vector4(v, 0, 0, 0)); }
// The int travels as a float, so it is exact only up to a magnitude of 16777216 (2^24); beyond
// that it may be rounded.
void Shader::SetGlobalInt(int id, int v) { Set(id, ShaderValueType::Int, Vector4(static_cast<float>(v), 0, 0, 0)); }
void Shader::SetGlobalVector(int id, const Vector4& v) { Set(id, ShaderValueType::Vector, v); }
void Shader::SetGlobalColor(int id, const Color& c) { Set(id, ShaderValueType::Vector, Vector4(c.r, c.g, c.b, c.a)); }

ShaderValue Shader::GetGlobal(int id) {
    auto& g = G();
    // Checked against values, which can be shorter than names; a registered but unwritten id reads
    // as zero with type None.
    return id >= 0 && id < static_cast<int>(g.values.size()) ? g.values[id] : ShaderValue{};
}

float Shader::GetGlobalFloat(int id) { return GetGlobal(id).value.x; }
int Shader::GetGlobalInt(int id) { return static_cast<int>(GetGlobal(id).value.x); }
Vector4 Shader::GetGlobalVector(int id) { return GetGlobal(id).value; }

uint64_t Shader::globalsVersion() { return G().version; }

void Shader::ForEachGlobal(const std::function<void(int, const ShaderValue&)>& fn) {
    auto& g = G();
    for (size_t i = 0; i < g.values.size(); ++i)
        if (g.values[i].type != ShaderValueType::None) fn(static_cast<int>(i), g.values[i]);
}

void Shader::ResetGlobals() {
    auto& g = G();
    g.values.clear();
    // The version keeps rising instead of restarting, so programs notice the reset and replace
    // their old values with zeros.
    ++g.version;
}

} // namespace engine
