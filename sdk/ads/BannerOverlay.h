#pragma once
// Draws the stand-in network's banners: each loaded, visible banner as a framed
// "Advertisement" panel at its place and size in window pixels, below the full-screen
// ad and above every screen. Made with the first banner; lives across scene swaps.
// Main thread.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace sdk::ads {

class BannerView;

class BannerOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 29000;
    static void Ensure();
    static BannerOverlay* instance() { return instance_.get(); }
    // Panels drawn after the last frame.
    int shownCount() const { return shown_; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::GameObject* Panel(size_t i);

    static inline engine::Ref<BannerOverlay> instance_;
    std::vector<engine::Ref<engine::GameObject>> panels_;
    std::vector<std::weak_ptr<BannerView>> drawn_;  // the view each panel showed last frame
    std::vector<std::shared_ptr<BannerView>> live_;   // this frame's views; emptied after use
    int shown_ = 0;
};

} // namespace sdk::ads
