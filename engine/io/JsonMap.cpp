/*
 * Wraps nlohmann-json's parser and writer so that their JSON exceptions end here, and holds the
 * message and float helpers that the field codecs call. Each pair of overloads, plain and ordered,
 * goes through one template, so both kinds fail alike. A failure is logged and then shown by false
 * or an empty string.
 */
#include "engine/io/JsonMap.h"

#include "engine/core/Log.h"

#include <charconv>

namespace engine {

namespace {

template <class J>
bool ParseInto(std::string_view text, J& out, std::string* error) {
    std::string message;
    if (text.empty()) {
        message = "[JsonMap] the text is empty";
    } else {
        try {
            // parse throws before the assignment begins, which is what keeps `out` intact on bad
            // text.
            out = J::parse(text);
            return true;
        } catch (const nlohmann::json::exception& e) {
            message = std::string("[JsonMap] not valid JSON: ") + e.what();
        }
    }
    Log::Warning(message);
    if (error) *error = message;
    return false;
}

template <class J>
std::string Dump(const J& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception& e) {
        Log::Warning(std::string("[JsonMap] could not write JSON: ") + e.what());
        // Successful output has at least one character, so an empty string can only mean failure.
        return {};
    }
}

} // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error) { return ParseInto(text, out, error); }
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string* error) {
    return ParseInto(text, out, error);
}

std::string DumpJson(const nlohmann::ordered_json& value, int indent) { return Dump(value, indent); }
std::string DumpJson(const nlohmann::json& value, int indent) { return Dump(value, indent); }

namespace jsonmap {

void Report(Context& ctx, std::string_view reason) {
    std::string line = "[JsonMap] " + (ctx.path.empty() ? std::string("(value)") : ctx.path) + ": " +
                       std::string(reason);
    Log::Warning(line);
    if (ctx.errors) ctx.errors->push_back(std::move(line));
}

// Widening 0.1f directly gives 0.10000000149011612; its shortest text is "0.1", which parses to
// the double 0.1.
double FloatForJson(float v) {
    // Through text on purpose: the double nearest the float's shortest decimal form.
    char buf[32];
    auto written = std::to_chars(buf, buf + sizeof buf, v);
    // from_chars leaves its target alone when it cannot parse, so the widened value is the
    // fallback.
    double d = v;
    std::from_chars(buf, written.ptr, d);
    return d;
}

} // namespace jsonmap

} // namespace engine
