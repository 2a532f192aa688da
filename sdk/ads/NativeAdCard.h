#pragma once
// The native-ads plug-in's full-screen card on a desktop: above every screen, a native ad
// laid out as one (icon, headline, picture, text, an install button) with a countdown and
// a close button that appears and becomes usable when the ad's times say. It swallows
// every click meant for the screens beneath; the install button reports a click.
// Without a window the card closes itself once its run is over and it may be closed. The
// countdown runs in unscaled time, as the game's time is stopped while an ad shows.
//
// One full-screen ad at a time, the network's or this; main thread only. The card's
// object is made on the first show and lives across scene swaps.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace sdk::ads {

class NativeFullScreenAd;

class NativeAdCard : public engine::Component {
public:
    // Shows the ad; false when another full-screen ad is on screen or no engine runs.
    static bool Present(std::shared_ptr<NativeFullScreenAd> ad);
    static NativeAdCard* instance() { return instance_.get(); }
    static bool IsShowing();
    // Closes the card when it shows this ad, as its close button would (whatever its time).
    static void CloseAd(const NativeFullScreenAd* ad);
    // Takes a shown card off screen without any of its events (network shut down).
    static void Dismiss();

    // The close button: false (nothing happens) while it may not be pressed yet.
    bool Close();
    bool canClose() const;
    bool closeVisible() const;
    float secondsLeft() const;
    const NativeFullScreenAd* ad() const { return ad_.get(); }

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Refresh();
    void Finish();

    static inline engine::Ref<NativeAdCard> instance_;
    std::shared_ptr<NativeFullScreenAd> ad_;
    float elapsed_ = 0;  // unscaled s since the show
    engine::Ref<engine::GameObject> content_;
    engine::Ref<engine::Text> advertiser_, countdown_, closeLabel_;
    engine::Ref<engine::Button> close_;
};

} // namespace sdk::ads
