#pragma once
// The first-run age popup: two arrows step the age from defaultAge between minAge and
// maxAge, one step past each end showing "<13" or ">35". Done appears TimeDelayDone
// seconds after the first change and records that the question was answered (with the
// next save; the age itself is not kept). Untouched it closes after TimeAutoClose
// seconds and comes back at the next start; with ForceAutoClose every tap restarts that
// countdown. Taps before the popup has finished sliding in are ignored. While it is up
// it shows the Mrec_Open medium rectangle. Main thread only.
#include "foundation/ui/popupBase.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class PupAge : public popupBase {
public:
    // -- scene data -------------------------------------------------------------------
    engine::Ref<engine::Text> txtAge, txtAutoClose;
    engine::Ref<engine::GameObject> btnDone;
    engine::Ref<engine::Button> btnNext, btnPre;
    bool ForceAutoClose = false;
    int defaultAge = 18;
    int minAge = 13;
    int maxAge = 35;

    // -- state ------------------------------------------------------------------------
    int currentAge = 18;
    bool isSelected = false;
    float currentTime = 0;  // s since the show completed

    float TimeAutoClose() const;
    float TimeDelayDone() const;

    void SetAge(int offset);
    void OnChooseAge();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

protected:
    void _OnShowCompleted() override;
    void _OnHideStart() override;

private:
    void ShowAge();
    bool ready_ = false;  // the show has completed and no hide has begun
};
