#pragma once
// The records the native-ads plug-in sends as the one string of its callbacks, and the
// guarded reading of them: the text comes from outside the game, so a text that is not
// a JSON object, or lacks a key the game needs, or holds one of the wrong kind, is
// logged and refused (never thrown into a queued callback). Any thread.
#include "engine/io/JsonMap.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Pelko {

// A paid impression of the native banner.
struct AdNativeInfo {
    std::string adUnit;
    int64_t adValue = 0;  // millionths of the currency unit
    std::string currencyCode;
    static void Fields(engine::JsonFields<AdNativeInfo>& f) {
        f("adUnit", &AdNativeInfo::adUnit)("adValue", &AdNativeInfo::adValue)("currencyCode", &AdNativeInfo::currencyCode);
    }
};

// A failed native-banner load.
struct AdNativeError {
    std::string adUnit;
    int64_t message = 0;  // the plug-in's error number
    static void Fields(engine::JsonFields<AdNativeError>& f) {
        f("adUnit", &AdNativeError::adUnit)("message", &AdNativeError::message);
    }
};

namespace AdNativeRecords {

// Reads `text` into `record`; false, with "<logPrefix><what>: ..." logged, when it is not
// a JSON object, a `required` key is missing, or any key is of the wrong kind.
template <engine::JsonRecord R>
bool Read(const std::string& text, R& record, std::initializer_list<const char*> required, const std::string& logPrefix,
          const std::string& what);

bool CheckRequired(const nlohmann::json& json, std::initializer_list<const char*> required, const std::string& logPrefix,
                   const std::string& what);
bool Parse(const std::string& text, nlohmann::json& out, const std::string& logPrefix, const std::string& what);
void Refused(const std::string& logPrefix, const std::string& what, const std::string& reason);

template <engine::JsonRecord R>
bool Read(const std::string& text, R& record, std::initializer_list<const char*> required, const std::string& logPrefix,
          const std::string& what) {
    nlohmann::json json;
    if (!Parse(text, json, logPrefix, what) || !CheckRequired(json, required, logPrefix, what)) return false;
    R read;
    std::vector<std::string> errors;
    engine::FromJson(json, read, &errors);
    if (!errors.empty()) {
        Refused(logPrefix, what, errors.front());
        return false;
    }
    record = std::move(read);
    return true;
}

} // namespace AdNativeRecords
} // namespace Pelko
