#pragma once
// The JSON mapping reads and writes a named enum by its name, as the catalogue files
// spell it. Included by the records that map enum fields, not by the enum headers.
#include "engine/io/JsonMap.h"
#include "foundation/data/EnumNames.h"

namespace engine::jsonmap {

template <NamedEnum E>
struct Codec<E> {
    template <class J>
    static bool Read(const J& v, E& out, Context& ctx) {
        if (v.is_string() && TryParseEnum(v.template get_ref<const std::string&>(), out)) return true;
        Report(ctx, "expected a name of the enum, got " + Describe(v));
        return false;
    }
    static nlohmann::ordered_json Write(E v, Context&) { return ToString(v); }
};

} // namespace engine::jsonmap
