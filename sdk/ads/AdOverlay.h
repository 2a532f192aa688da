#pragma once
// The stand-in network's full-screen ad on a desktop: a canvas above every screen that
// reads "Advertisement" with the ad's format and placement, a countdown and a Close
// button, and swallows every click meant for the screens beneath. A rewarded ad earns
// its reward when the countdown ends; closing earlier (when the unit allows it) earns
// nothing. Without a window the ad closes itself when its time is up. The countdown
// runs in unscaled time, as the game's time is stopped while an ad shows.
//
// One ad at a time; main thread only. The overlay object is made on the first ad and
// lives across scene swaps.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/ads/AdTypes.h"

#include <functional>
#include <memory>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace sdk::ads {

class FullScreenAd;

class AdOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 30000;  // above every screen, popup and overlay of the game

    // Shows the ad; false when another is on screen or no engine runs.
    static bool Present(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onEarned);
    static AdOverlay* instance() { return instance_.get(); }
    static bool IsShowing();
    // Takes a shown ad off screen without any of its events (network shut down).
    static void Dismiss();

    // The Close button: false (nothing happens) while the ad may not be closed yet.
    bool Close();
    bool canClose() const;
    float secondsLeft() const { return secondsLeft_; }
    bool rewardEarned() const { return earned_; }
    const FullScreenAd* ad() const { return ad_.get(); }

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Refresh();

    static inline engine::Ref<AdOverlay> instance_;
    std::shared_ptr<FullScreenAd> ad_;
    std::function<void(Reward)> onEarned_;
    float secondsLeft_ = 0;
    bool earned_ = false;
    engine::Ref<engine::GameObject> content_;
    engine::Ref<engine::Text> title_, detail_, countdown_;
    engine::Ref<engine::Button> close_;
};

} // namespace sdk::ads
