/*
 * Finds methods and fields by name in the object's own maps and runs the function stored there; a
 * failed lookup ends in a log line and an empty value.
 */
#include "sdk/bridge/JavaBridge.h"

#include "engine/core/Log.h"

namespace sdk::bridge {

JavaValue JavaObject::Call(std::string_view method, const JavaArgs& args) {
    auto it = methods_.find(method);
    if (it == methods_.end()) {
        engine::Log::Warning("[JavaBridge] " + className_ + " has no method " + std::string(method));
        return {};
    }
    bool ok = true;
    // ok starts out true, so a method touches it only to refuse its arguments, and whatever it
    // returned is then dropped.
    JavaValue result = it->second(args, ok);
    if (!ok) {
        engine::Log::Warning("[JavaBridge] " + className_ + "." + std::string(method) + ": arguments of the wrong kinds");
        return {};
    }
    return result;
}

JavaValue JavaObject::GetStatic(std::string_view field) const {
    auto it = fields_.find(field);
    if (it == fields_.end()) {
        engine::Log::Warning("[JavaBridge] " + className_ + " has no field " + std::string(field));
        return {};
    }
    // The reader function runs at each access; no field value is cached here.
    return it->second();
}

bool JavaObject::HasMethod(std::string_view method) const { return methods_.find(method) != methods_.end(); }

} // namespace sdk::bridge
