// The stand-in's class path: every Java class a plug-in of this build offers.
#include "engine/core/Log.h"
#include "sdk/ads/NativeAdsManager.h"
#include "sdk/bridge/HostPlayer.h"
#include "sdk/bridge/JavaBridge.h"

#include <map>
#include <mutex>

namespace sdk::bridge {
namespace {

struct TestClassPath {
    std::mutex mutex;
    std::map<std::string, JavaRef, std::less<>> classes;  // a null object hides the class
};
TestClassPath& testClassPath() {
    static TestClassPath p;
    return p;
}

} // namespace

// The test entries are asked first, so they can replace or hide a built-in class. The inner block
// ends the lock before the built-in lookups run.
JavaRef JavaClass::Find(std::string_view className) {
    {
        TestClassPath& t = testClassPath();
        std::lock_guard lock(t.mutex);
        if (auto it = t.classes.find(className); it != t.classes.end()) {
            // A null entry must end the search here, as falling through would find the built-in
            // class it is meant to hide.
            if (it->second) return it->second;
            engine::Log::Warning("[JavaBridge] class not found: " + std::string(className));
            return nullptr;
        }
    }
    if (className == HostPlayer::kClassName) return HostPlayer::ClassObject();
    if (className == ads::NativeAdsManager::kClassName) return ads::NativeAdsManager::ClassObject();
    engine::Log::Warning("[JavaBridge] class not found: " + std::string(className));
    return nullptr;
}

void JavaClass::RegisterForTests(const std::string& className, JavaRef classObject) {
    TestClassPath& t = testClassPath();
    std::lock_guard lock(t.mutex);
    // A null object is stored, not erased: a name without an entry falls back to the built-in
    // class.
    t.classes[className] = std::move(classObject);
}

void JavaClass::Reset() {
    TestClassPath& t = testClassPath();
    std::lock_guard lock(t.mutex);
    t.classes.clear();
    // The activity flag lives outside the map, so clearing the entries would not bring it back.
    HostPlayer::SetActivityAvailable(true);
}

} // namespace sdk::bridge
