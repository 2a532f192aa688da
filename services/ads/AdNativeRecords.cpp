/*
 * The untemplated steps behind Read: parse the text, then check the keys, with each refusal logged
 * through Refused.
 */
#include "services/ads/AdNativeRecords.h"

#include "engine/core/Log.h"

namespace Pelko::AdNativeRecords {

void Refused(const std::string& logPrefix, const std::string& what, const std::string& reason) {
    engine::Log::Warning(logPrefix + what + " ignored: " + reason);
}

bool Parse(const std::string& text, nlohmann::json& out, const std::string& logPrefix, const std::string& what) {
    std::string error;
    if (!engine::ParseJson(text, out, &error)) {
        Refused(logPrefix, what, "not JSON");
        return false;
    }
    // Valid JSON such as [1] or 5 stops here, because the later steps look values up by key.
    if (!out.is_object()) {
        Refused(logPrefix, what, "not a JSON object");
        return false;
    }
    return true;
}

// Tests presence alone, so {"adUnit":null} passes for adUnit; the kind of value is judged later,
// in Read. The first missing key ends the check.
bool CheckRequired(const nlohmann::json& json, std::initializer_list<const char*> required, const std::string& logPrefix,
                   const std::string& what) {
    for (const char* key : required) {
        if (!json.contains(key)) {
            Refused(logPrefix, what, std::string("no \"") + key + "\"");
            return false;
        }
    }
    return true;
}

} // namespace Pelko::AdNativeRecords
