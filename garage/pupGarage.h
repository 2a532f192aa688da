#pragma once
// The garage screen. For now a stand-in: a screen with its title and the Race button the
// flow needs; the garage-screen issue builds the showroom controls.
#include "foundation/ui/popupBase.h"

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

class pupGarage : public popupBase {
public:
    static pupGarage* instance() { return instance_.get(); }
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<engine::RectTransform> upgradeBtn;  // pointer target of the upgrade walkthrough

    void StartGame();   // start-up wiring of the garage screen
    void StartSetup();  // first-run set-up before the first-run choices
    void OnRaceButton();
    // Opens the race selection; for now the level selection of Mission races.
    void OnRace();
    // Back from a race; for now nothing to refresh.
    void OnBackHomeIngame() {}
    // The spoiler shop button, pointer target of the spoiler walkthrough; none yet.
    engine::Transform* GetSpoilerBtnTransform() { return nullptr; }

private:
    static inline engine::Ref<pupGarage> instance_;
};
