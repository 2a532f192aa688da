#pragma once
// JSON <-> record mapping by field name, on nlohmann-json. A record lists its fields once:
//
//     struct Shot {
//         float timeMark = 0;
//         Vector3 posMark;
//         static void Fields(engine::JsonFields<Shot>& f) {
//             f("timeMark", &Shot::timeMark)("posMark", &Shot::posMark);
//         }
//     };
//
// Reading overwrites only what the JSON holds: missing keys keep the record's values,
// unknown keys are ignored. Each field is checked on its own; a refused one keeps its
// value, logs "[JsonMap] <path>: <reason>" and the others still apply. Rules:
//   bool         JSON true/false only
//   int, int64   integers in range (a whole number written as 3.0 is accepted; 1.5 is not)
//   float, double any number that is finite in the field's type
//   std::string  JSON strings only
//   records      JSON objects, read field by field
//   vectors      JSON arrays; one bad element refuses the whole field
//   Vector2/3/4, Quaternion  objects {x, y, z[, w]}; Color {r, g, b, a}
// null is refused like any other wrong kind. Nothing throws across this API. Writing
// keeps declaration order; a non-finite number is written as null, with a warning.
// Plain functions of their arguments: any thread.
#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class R>
class JsonFields;

template <class R>
concept JsonRecord = std::is_class_v<R> && requires(JsonFields<R>& f) { R::Fields(f); };

// Parses a JSON text; false, with a warning and `out` untouched, when it is not JSON.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error = nullptr);
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string* error = nullptr);
// Compact text (or indented with indent >= 0); bad UTF-8 in strings is replaced, not thrown.
std::string DumpJson(const nlohmann::ordered_json& value, int indent = -1);
std::string DumpJson(const nlohmann::json& value, int indent = -1);

namespace jsonmap {

// Where a reading or writing pass is, for its messages.
struct Context {
    std::string path;
    std::vector<std::string>* errors = nullptr;
};

// Logs "[JsonMap] path: reason" and adds it to the context's list.
void Report(Context& ctx, std::string_view reason);
// A short description of a JSON value for messages (never the whole of a nested one).
template <class J>
std::string Describe(const J& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "an array";
    if (v.is_null()) return "null";
    if (v.is_boolean()) return v.template get<bool>() ? "true" : "false";
    if (v.is_string()) {
        const auto& s = v.template get_ref<const std::string&>();
        return "the text \"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
    }
    return v.dump();  // a number
}

// The shortest decimal text of a float read back as a double, so 0.1f writes as 0.1.
double FloatForJson(float v);

class PathScope {
public:
    PathScope(Context& ctx, std::string_view part) : ctx_(ctx), size_(ctx.path.size()) { ctx.path += part; }
    // Appended piece by piece: building `"[" + std::to_string(i)` first trips GCC 12's
    // false -Wrestrict inside std::string.
    PathScope(Context& ctx, std::initializer_list<std::string_view> parts) : ctx_(ctx), size_(ctx.path.size()) {
        for (std::string_view p : parts) ctx.path += p;
    }
    ~PathScope() { ctx_.path.resize(size_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    Context& ctx_;
    size_t size_;
};

template <class T>
struct Codec;  // Read(json, T&, ctx) -> bool (T untouched when false); Write(T, ctx) -> ordered_json

template <>
struct Codec<bool> {
    template <class J>
    static bool Read(const J& v, bool& out, Context& ctx) {
        if (!v.is_boolean()) {
            Report(ctx, "expected true or false, got " + Describe(v));
            return false;
        }
        out = v.template get<bool>();
        return true;
    }
    static nlohmann::ordered_json Write(bool v, Context&) { return v; }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct Codec<T> {
    template <class J>
    static bool Read(const J& v, T& out, Context& ctx) {
        using L = std::numeric_limits<T>;
        if (v.is_number_unsigned()) {
            uint64_t u = v.template get<uint64_t>();
            if (u <= static_cast<uint64_t>(L::max())) {
                out = static_cast<T>(u);
                return true;
            }
        } else if (v.is_number_integer()) {
            int64_t i = v.template get<int64_t>();
            if (std::cmp_greater_equal(i, L::min()) && std::cmp_less_equal(i, L::max())) {
                out = static_cast<T>(i);
                return true;
            }
        } else if (v.is_number_float()) {
            double d = v.template get<double>();
            // Exact bounds in double: min is a power of two, max + 1 is one too.
            if (std::isfinite(d) && d == std::trunc(d) && d >= static_cast<double>(L::min()) &&
                d < static_cast<double>(L::max()) + 1.0) {
                out = static_cast<T>(d);
                return true;
            }
            if (std::isfinite(d) && d != std::trunc(d)) {
                Report(ctx, "expected a whole number, got " + Describe(v));
                return false;
            }
        } else {
            Report(ctx, "expected a whole number, got " + Describe(v));
            return false;
        }
        Report(ctx, "number " + Describe(v) + " is out of range");
        return false;
    }
    static nlohmann::ordered_json Write(T v, Context&) { return v; }
};

template <class T>
    requires std::floating_point<T>
struct Codec<T> {
    template <class J>
    static bool Read(const J& v, T& out, Context& ctx) {
        if (!v.is_number()) {
            Report(ctx, "expected a number, got " + Describe(v));
            return false;
        }
        T value = static_cast<T>(v.template get<double>());
        if (!std::isfinite(value)) {
            Report(ctx, "number " + Describe(v) + " is not finite in this field");
            return false;
        }
        out = value;
        return true;
    }
    static nlohmann::ordered_json Write(T v, Context& ctx) {
        if (!std::isfinite(v)) {
            Report(ctx, "value is not finite; written as null");
            return nullptr;
        }
        if constexpr (std::same_as<T, float>) return FloatForJson(v);
        else return static_cast<double>(v);
    }
};

template <>
struct Codec<std::string> {
    template <class J>
    static bool Read(const J& v, std::string& out, Context& ctx) {
        if (!v.is_string()) {
            Report(ctx, "expected a text, got " + Describe(v));
            return false;
        }
        out = v.template get<std::string>();
        return true;
    }
    static nlohmann::ordered_json Write(const std::string& v, Context&) { return v; }
};

template <class T>
struct Codec<std::vector<T>> {
    template <class J>
    static bool Read(const J& v, std::vector<T>& out, Context& ctx) {
        if (!v.is_array()) {
            Report(ctx, "expected an array, got " + Describe(v));
            return false;
        }
        std::vector<T> items;
        items.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            PathScope scope(ctx, {"[", std::to_string(i), "]"});
            T item{};
            if (!Codec<T>::Read(v[i], item, ctx)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static nlohmann::ordered_json Write(const std::vector<T>& v, Context& ctx) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (size_t i = 0; i < v.size(); ++i) {
            PathScope scope(ctx, {"[", std::to_string(i), "]"});
            a.push_back(Codec<T>::Write(v[i], ctx));
        }
        return a;
    }
};

// Objects of named float components, read one by one like record fields.
template <class T, size_t N>
struct ComponentCodec {
    template <class J>
    static bool Read(const J& v, T& out, const char* const (&names)[N], Context& ctx) {
        if (!v.is_object()) {
            Report(ctx, "expected an object, got " + Describe(v));
            return false;
        }
        for (size_t i = 0; i < N; ++i) {
            auto it = v.find(names[i]);
            if (it == v.end()) continue;
            PathScope scope(ctx, std::string(".") + names[i]);
            Codec<float>::Read(*it, Component(out, i), ctx);
        }
        return true;
    }
    static nlohmann::ordered_json Write(const T& v, const char* const (&names)[N], Context& ctx) {
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        for (size_t i = 0; i < N; ++i) {
            PathScope scope(ctx, std::string(".") + names[i]);
            T copy = v;
            o[names[i]] = Codec<float>::Write(Component(copy, i), ctx);
        }
        return o;
    }
    static float& Component(T& v, size_t i) {
        if constexpr (std::same_as<T, Color>) return i == 0 ? v.r : i == 1 ? v.g : i == 2 ? v.b : v.a;
        else if constexpr (std::same_as<T, Quaternion>) return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w;
        else return v[static_cast<glm::length_t>(i)];
    }
};

#define ENGINE_JSONMAP_COMPONENTS(Type, ...)                                                          \
    template <>                                                                                        \
    struct Codec<Type> {                                                                               \
        static constexpr const char* kNames[] = {__VA_ARGS__};                                         \
        using Impl = ComponentCodec<Type, std::size(kNames)>;                                          \
        template <class J>                                                                             \
        static bool Read(const J& v, Type& out, Context& ctx) { return Impl::Read(v, out, kNames, ctx); } \
        static nlohmann::ordered_json Write(const Type& v, Context& ctx) { return Impl::Write(v, kNames, ctx); } \
    };
ENGINE_JSONMAP_COMPONENTS(Vector2, "x", "y")
ENGINE_JSONMAP_COMPONENTS(Vector3, "x", "y", "z")
ENGINE_JSONMAP_COMPONENTS(Vector4, "x", "y", "z", "w")
ENGINE_JSONMAP_COMPONENTS(Quaternion, "x", "y", "z", "w")
ENGINE_JSONMAP_COMPONENTS(Color, "r", "g", "b", "a")
#undef ENGINE_JSONMAP_COMPONENTS

template <JsonRecord R>
struct Codec<R> {
    template <class J>
    static bool Read(const J& v, R& out, Context& ctx);
    static nlohmann::ordered_json Write(const R& v, Context& ctx);
};

} // namespace jsonmap

// Handed to a record's Fields(); each call names one field.
template <class R>
class JsonFields {
public:
    template <class T>
    JsonFields& operator()(std::string_view name, T R::*member) {
        if (plainIn_) ReadField(*plainIn_, name, record_->*member);
        else if (orderedIn_) ReadField(*orderedIn_, name, record_->*member);
        else if (out_) Write(name, static_cast<const R*>(record_)->*member);
        return *this;
    }
    // A number field with the values it may take: one outside [min, max] is refused like
    // a wrong kind (logged, the field keeps its value), so readers can trust the record.
    template <class T>
        requires std::is_arithmetic_v<T> && (!std::same_as<T, bool>)
    JsonFields& operator()(std::string_view name, T R::*member, T min, T max) {
        if (!plainIn_ && !orderedIn_) return (*this)(name, member);
        T value = record_->*member;
        if (plainIn_) ReadField(*plainIn_, name, value);
        else ReadField(*orderedIn_, name, value);
        if (value == record_->*member) return *this;  // absent, refused, or the same
        if (value < min || value > max) {
            jsonmap::PathScope scope(ctx_, {ctx_.path.empty() ? "" : ".", name});
            jsonmap::Report(ctx_, "out of range (" + std::to_string(value) + " outside " + std::to_string(min) + ".." +
                                      std::to_string(max) + ")");
        } else {
            record_->*member = value;
        }
        return *this;
    }

private:
    template <class>
    friend struct jsonmap::Codec;
    JsonFields(R& record, jsonmap::Context& ctx) : record_(&record), ctx_(ctx) {}

    template <class J, class T>
    void ReadField(const J& in, std::string_view name, T& field) {
        auto it = in.find(name);
        if (it == in.end()) return;
        jsonmap::PathScope scope(ctx_, {ctx_.path.empty() ? "" : ".", name});
        jsonmap::Codec<T>::Read(*it, field, ctx_);
    }
    template <class T>
    void Write(std::string_view name, const T& field) {
        jsonmap::PathScope scope(ctx_, {ctx_.path.empty() ? "" : ".", name});
        (*out_)[std::string(name)] = jsonmap::Codec<T>::Write(field, ctx_);
    }

    R* record_;
    jsonmap::Context& ctx_;
    const nlohmann::json* plainIn_ = nullptr;
    const nlohmann::ordered_json* orderedIn_ = nullptr;
    nlohmann::ordered_json* out_ = nullptr;
};

namespace jsonmap {

template <JsonRecord R>
template <class J>
bool Codec<R>::Read(const J& v, R& out, Context& ctx) {
    if (!v.is_object()) {
        Report(ctx, "expected an object, got " + Describe(v));
        return false;
    }
    JsonFields<R> fields(out, ctx);
    if constexpr (std::same_as<J, nlohmann::json>) fields.plainIn_ = &v;
    else fields.orderedIn_ = &v;
    R::Fields(fields);
    return true;
}

template <JsonRecord R>
nlohmann::ordered_json Codec<R>::Write(const R& v, Context& ctx) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    JsonFields<R> fields(const_cast<R&>(v), ctx);  // only read from while writing
    fields.out_ = &o;
    R::Fields(fields);
    return o;
}

} // namespace jsonmap

// Overwrites the record's fields from a JSON object. False only when the value is not an
// object (the record is unchanged); refused fields are reported, not returned. Every
// message also goes to `errors` when given.
template <JsonRecord R, class J>
    requires(std::same_as<J, nlohmann::json> || std::same_as<J, nlohmann::ordered_json>)
bool FromJson(const J& json, R& record, std::vector<std::string>* errors = nullptr) {
    jsonmap::Context ctx{"", errors};
    if (!json.is_object()) {
        jsonmap::PathScope scope(ctx, "(top level)");
        jsonmap::Report(ctx, "expected an object, got " + jsonmap::Describe(json));
        return false;
    }
    return jsonmap::Codec<R>::Read(json, record, ctx);
}

// As above from a text; false (record unchanged) when the text is not JSON.
template <JsonRecord R>
bool FromJson(std::string_view text, R& record, std::vector<std::string>* errors = nullptr) {
    nlohmann::json json;
    std::string error;
    if (!ParseJson(text, json, &error)) {
        if (errors) errors->push_back(error);
        return false;
    }
    return FromJson(json, record, errors);
}
template <JsonRecord R>
bool FromJson(const char* text, R& record, std::vector<std::string>* errors = nullptr) {
    return FromJson(std::string_view(text ? text : ""), record, errors);
}
template <JsonRecord R>
bool FromJson(const std::string& text, R& record, std::vector<std::string>* errors = nullptr) {
    return FromJson(std::string_view(text), record, errors);
}

template <JsonRecord R>
nlohmann::ordered_json ToJson(const R& record, std::vector<std::string>* errors = nullptr) {
    jsonmap::Context ctx{"", errors};
    return jsonmap::Codec<R>::Write(record, ctx);
}

template <JsonRecord R>
std::string ToJsonText(const R& record, int indent = -1, std::vector<std::string>* errors = nullptr) {
    return DumpJson(ToJson(record, errors), indent);
}

} // namespace engine
