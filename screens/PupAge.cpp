/*
 * Steps an age value with two buttons and closes itself when left alone. ready_ opens the input
 * once the show has completed and shuts it when a hide begins. Update counts the time and draws
 * the countdown, while SetAge either stops or restarts that count and, on the first change,
 * schedules the Done button. The same show and hide steps put up and take down the ad rectangle.
 */
#include "screens/PupAge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "screens/FirstRunTimes.h"
#include "sdk/localization/Localization.h"
#include "services/ads/AdsController.h"

#include <algorithm>
#include <cmath>

using namespace engine;

float PupAge::TimeAutoClose() const { return FirstRunTimes::AutoClose(); }
float PupAge::TimeDelayDone() const { return FirstRunTimes::DelayDone(); }

void PupAge::Awake() {
    popupBase::Awake();
    // Enabling the popup again does not reset the age, so a later show continues from the value
    // last stepped to.
    currentAge = defaultAge;
    ShowAge();
}

void PupAge::OnEnable() {
    ready_ = false;
    currentTime = 0;
    if (GameObject* done = btnDone.get()) done->SetActive(false);
}

void PupAge::_OnShowCompleted() {
    currentTime = 0;
    isSelected = false;
    if (Text* t = txtAutoClose.get())
        if (Transform* parent = t->transform()->parent()) parent->gameObject()->SetActive(true);
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowMrec(Pelko::MrecName::Mrec_Open, true);
    ready_ = true;
}

void PupAge::_OnHideStart() {
    ready_ = false;
    // Drops a pending wait for Done, so the button cannot appear after the popup has begun to
    // close.
    StopAllSequences();
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->HideMrec(Pelko::MrecName::Mrec_Open);
}

void PupAge::Update() {
    if (!isShow) return;
    const float limit = TimeAutoClose();
    // Past this test the remaining time is never negative, so the label ends at 0. With a limit of
    // 10 s and 3.2 s gone, the 6.8 s left are shown as 6.
    if (currentTime > limit) {
        Hide();  // nothing stored: the question comes back at the next start
        return;
    }
    if (Text* t = txtAutoClose.get())
        t->SetText(sdk::Localization::Instance().Format(
            "age.autoclose", {std::to_string(static_cast<int>(std::floor(limit - currentTime)))}));
    // The first change stops the clock for good unless ForceAutoClose is set.
    if (!isSelected || ForceAutoClose) currentTime += Time::deltaTime();
}

void PupAge::SetAge(int offset) {
    if (!ready_) return;
    // Only the first change starts the wait; later taps do not push Done further back.
    if (!isSelected) {
        float delay = TimeDelayDone();
        Ref<PupAge> self(this);
        StartSequence(Seq([self, delay]() -> Sequence {
            co_await Wait(delay);
            if (PupAge* p = self.get())
                if (GameObject* done = p->btnDone.get()) done->SetActive(true);
        }));
    }
    isSelected = true;
    // A forced countdown starts over and stays visible. Otherwise the clock has stopped, so the
    // label's parent is hidden with it.
    if (ForceAutoClose) {
        currentTime = 0;
    } else if (Text* t = txtAutoClose.get()) {
        if (Transform* parent = t->transform()->parent()) parent->gameObject()->SetActive(false);
    }
    // One step past either end at most: a stray call cannot run the value away.
    currentAge = std::clamp(currentAge + offset, minAge - 1, maxAge + 1);
    ShowAge();
}

// The buttons stay usable at the limits themselves, which allows the extra step. With limits 13
// and 35, the value 13 can still go down to 12, which shows "<13" and switches btnPre off; 36
// shows ">35" and switches btnNext off.
void PupAge::ShowAge() {
    if (Button* pre = btnPre.get()) pre->SetInteractable(currentAge >= minAge);
    if (Button* next = btnNext.get()) next->SetInteractable(currentAge <= maxAge);
    if (Text* t = txtAge.get()) {
        if (currentAge < minAge) t->SetText("<" + std::to_string(minAge));
        else if (currentAge > maxAge) t->SetText(">" + std::to_string(maxAge));
        else t->SetText(std::to_string(currentAge));
    }
}

void PupAge::OnChooseAge() {
    // Also drops a second tap on Done once the hide has begun. Without a data hub the popup still
    // closes, but nothing is recorded.
    if (!ready_) return;
    if (DataManager* dm = DataManager::Instance()) dm->_gameData.chooseAge = true;
    Hide();
}
