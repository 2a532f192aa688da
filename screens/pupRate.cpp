/*
 * Asks the player for a store review and opens the store page when the prompt does not succeed.
 * The first tap on rate or ignore sets acted_, and further taps do nothing until the popup is
 * enabled again. OnClickRate starts the request and goes on without waiting; the answer comes
 * later on the main thread.
 */
#include "screens/pupRate.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Application.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/LocalConfig.h"
#include "garage/pupGarage.h"
#include "sdk/review/ReviewService.h"

#include <cctype>

using engine::Log;

namespace {
// Writes a reserved byte as % and two hex digits: a space, 0x20, has the halves 2 and 0 and
// becomes %20. Reading bytes as unsigned keeps std::isalnum defined and the table index within 0
// to 15.
std::string PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
} // namespace

std::string pupRate::StorePageUrl(const std::string& store, const std::string& bundleId) {
    return store + "/store/apps/details?id=" + PercentEncode(bundleId);
}

void pupRate::Awake() {
    popupBase::Awake();
    appID_ios = LocalConfig::APPID_IOS;
    bundle_android = LocalConfig::APPID_ANDROID;
}

void pupRate::OnEnable() { acted_ = false; }

void pupRate::OnClickRate() {
    if (acted_) return;
    acted_ = true;
    // Captured by value, so the late callback needs nothing from the popup.
    std::string page = StorePageUrl(storeUrl, bundle_android);
    RequestReview([page](bool shown) {
        if (!shown) engine::Application::OpenURL(page);
    });
    if (DataManager* dm = DataManager::Instance()) {
        dm->OnRateApp();
        Hide([] {
            if (pupGarage* garage = pupGarage::instance()) garage->UpdateCointUI();
        });
    }
}

void pupRate::OnClickIgnore() {
    if (acted_) return;
    acted_ = true;
    Hide();
}

void pupRate::RequestReview(std::function<void(bool)> onDone) {
    auto& service = sdk::ReviewService::Instance();
    service.RequestReviewFlow([onDone](std::optional<sdk::ReviewInfo> info, sdk::ReviewErrorCode error) {
        engine::MainThreadDispatcher::Enqueue([onDone, info, error] {
            // No info means there is no prompt to launch; the false makes OnClickRate's callback
            // open the store page.
            if (!info) {
                Log::Error("[pupRate] Handle error when loading review prompt");
                if (onDone) onDone(false);
                return;
            }
            sdk::ReviewService::Instance().LaunchReviewFlow(*info, [onDone, error](bool success, bool done) {
                engine::MainThreadDispatcher::Enqueue([onDone, error, success, done] {
                    if (onDone) onDone(success);
                    Log::Info(std::string("[pupRate] LaunchReviewFlow: ") + (success ? "True" : "False") +
                              ", done: " + (done ? "True" : "False") + ", error: " + sdk::ToString(error));
                });
            });
        });
    });
}
