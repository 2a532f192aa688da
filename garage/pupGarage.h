#pragma once
// The garage screen. For now a stand-in: a screen with its title and the Race button the
// flow needs; the garage-screen issue builds the showroom controls.
#include "foundation/ui/popupBase.h"

class pupGarage : public popupBase {
public:
    static pupGarage* instance() { return instance_.get(); }
    void Awake() override;
    void OnDestroy() override;

    void StartGame();   // start-up wiring of the garage screen
    void StartSetup();  // first-run set-up before the first-run choices
    void OnRaceButton();

private:
    static inline engine::Ref<pupGarage> instance_;
};
