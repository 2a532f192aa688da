/*
 * Offers one shared class object whose activity field is worked out at each read, so a change of
 * the availability flag shows at the next read.
 */
#include "sdk/bridge/HostPlayer.h"

#include <atomic>

namespace sdk::bridge {
namespace {

std::atomic<bool> activityAvailable{true};

class PlayerClass : public JavaObject {
public:
    PlayerClass() : JavaObject(HostPlayer::kClassName), activity_(std::make_shared<JavaObject>(HostPlayer::kActivityClass)) {
        DefineField("currentActivity", [this]() -> JavaValue {
            // This is a null JavaRef, not an empty JavaValue, so a reader has to check the pointer
            // as well as the kind.
            if (!activityAvailable) return JavaRef();
            return activity_;
        });
    }

private:
    JavaRef activity_;
};

} // namespace

JavaRef HostPlayer::ClassObject() {
    static JavaRef c = std::make_shared<PlayerClass>();
    return c;
}

void HostPlayer::SetActivityAvailable(bool available) { activityAvailable = available; }

} // namespace sdk::bridge
