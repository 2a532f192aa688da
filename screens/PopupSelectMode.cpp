/*
 * Keeps a row of mode tiles in step with the player's progress and passes the chosen mode to the
 * set-up screen. StartGame connects the tiles and must run before the first show, because it also
 * registers OnShowStart. At the start of a show the locks and levels are refreshed from the data
 * hub, and at its end at most one new unlock is announced. A tap goes through OnSelectMode, which
 * moves the highlight first and only then decides between the screen and a toast.
 */
#include "screens/PopupSelectMode.h"

#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIToast.h"
#include "screens/ButtonModeSelect.h"
#include "screens/UISelectLevel.h"

#include <algorithm>
#include <array>

using namespace engine;

namespace {

constexpr float kScrollTime = 0.5f;  // s

void Toast(const std::string& message, bool positive, ToastType type) {
    if (UIToast* t = UIToast::Instance()) t->Toast(message, positive, type);
}

} // namespace

// Without a data hub these three answer false, so the modes count as locked.
bool PopupSelectMode::isUnlockEndless() const { return dataManager && dataManager->isUnlockEndless(); }
bool PopupSelectMode::isUnlockChallenge() const { return dataManager && dataManager->isUnlockChallenge(); }
bool PopupSelectMode::isUnlockDual() const { return dataManager && dataManager->isUnlockDual(); }

// Leaves out references that are unset or whose tile is gone, so callers can use the pointers
// without a check.
std::vector<ButtonModeSelect*> PopupSelectMode::Tiles() const {
    std::vector<ButtonModeSelect*> out;
    for (const auto* r : {&missionBtn, &endlessBtn, &challengeBtn, &dualBtn})
        if (ButtonModeSelect* b = r->get()) out.push_back(b);
    for (const auto& r : commingSoonList)
        if (ButtonModeSelect* b = r.get()) out.push_back(b);
    return out;
}

void PopupSelectMode::StartGame(UISelectLevel* _selectLevel, DataManager* _dataManager) {
    selectLevel = _selectLevel;
    dataManager = _dataManager;
    Ref<PopupSelectMode> self(this);
    for (ButtonModeSelect* tile : Tiles()) {
        tile->OnDeActive();
        // The handler holds a Ref to the popup, so a tile that outlives it calls nothing.
        tile->OnSelected.Add(this, [self](UIButtonSelect* sender) {
            if (PopupSelectMode* p = self.get()) p->OnSelectMode(sender);
        });
    }
    onShowStart.AddListener([self] {
        if (PopupSelectMode* p = self.get()) p->OnShowStart();
    });
    _current = nullptr;
    isReArrangeDone = false;
    // If the remote configuration is not there yet, isReArrangeDone stays false and OnShowStart
    // tries again.
    if (dataManager && dataManager->firebaseRemoteLoaded) ReArrangeModeBtn();
}

// A tile's place is 1 plus the rank of its unlock level. With Endless at 3, Challenge at 5 and
// Dual at 8 the sorted levels are 3, 5, 8, so Endless goes to index 1, Challenge to 2 and Dual to
// 3.
void PopupSelectMode::ReArrangeModeBtn() {
    if (!dataManager) return;
    const GameConfig& cfg = dataManager->_gameConfig;
    std::array<int, 3> levels{cfg.levelUnlockChallenge, cfg.levelUnlockEndless, cfg.levelUnlockDual};
    std::sort(levels.begin(), levels.end());
    auto place = [&levels](const Ref<ButtonModeSelect>& tile, int level) {
        ButtonModeSelect* b = tile.get();
        if (!b) return;
        // The search always succeeds, since the array was filled from the same three settings.
        // Tiles with equal levels get the same index, and the order of the calls below then
        // decides which stands in front.
        auto at = std::find(levels.begin(), levels.end(), level) - levels.begin();
        b->transform()->SetSiblingIndex(1 + static_cast<int>(at));
    };
    // Mission has to take index 0, which is why the ranks above start at 1.
    if (ButtonModeSelect* m = missionBtn.get()) m->transform()->SetAsFirstSibling();
    place(dualBtn, cfg.levelUnlockDual);
    place(endlessBtn, cfg.levelUnlockEndless);
    place(challengeBtn, cfg.levelUnlockChallenge);
    isReArrangeDone = true;
}

void PopupSelectMode::OnShowStart() {
    if (!isReArrangeDone && dataManager && dataManager->firebaseRemoteLoaded) ReArrangeModeBtn();
    // Without a hub the defaults are used, so the tiles are still refreshed and the three lockable
    // modes show as locked.
    const GameConfig cfg = dataManager ? dataManager->_gameConfig : GameConfig{};
    const GameData data = dataManager ? dataManager->_gameData : GameData{};
    if (ButtonModeSelect* b = dualBtn.get()) b->IsUnlock(isUnlockDual(), cfg.levelUnlockDual, data.currentLevelDual);
    if (ButtonModeSelect* b = missionBtn.get()) b->IsUnlock(true, 0, data.currentLevel);
    if (ButtonModeSelect* b = endlessBtn.get()) b->IsUnlock(isUnlockEndless(), cfg.levelUnlockEndless, 0);
    if (ButtonModeSelect* b = challengeBtn.get())
        b->IsUnlock(isUnlockChallenge(), cfg.levelUnlockChallenge, data.currentLevelChallenge);
    // Always locked; the level passed is for display and is not compared with the player's.
    for (const auto& r : commingSoonList)
        if (ButtonModeSelect* b = r.get()) b->IsUnlock(false, kCommingSoonLevel, 0);
    // Each show scrolls back to Mission, wherever the row was left.
    if (ButtonModeSelect* m = missionBtn.get())
        Helpers::BringChildIntoView(RectTransform::Of(m->transform()), contentPanel.get(), viewport.get(),
                                    scrollRect.get(), true, kScrollTime);
}

void PopupSelectMode::_OnShowCompleted() {
    popupBase::_OnShowCompleted();
    DataManager* dm = dataManager.get();
    if (!dm) return;
    struct Unlock {
        ButtonModeSelect* tile;
        bool open;
        TutorialID lesson;
    };
    // The order is the priority. A player who has passed the levels of both Endless and Challenge
    // since the last look sees Endless announced on this show and Challenge on the next.
    const Unlock order[] = {{endlessBtn.get(), isUnlockEndless(), TutorialID::UnlockEndless},
                            {challengeBtn.get(), isUnlockChallenge(), TutorialID::UnlockChallenge},
                            {dualBtn.get(), isUnlockDual(), TutorialID::UnlockDual}};
    for (const Unlock& u : order) {
        if (!u.open || dm->GetTutorialStatus(u.lesson)) continue;
        // Marked even when the tile is missing; otherwise that mode would be picked again on each
        // show and the ones after it would never get their turn.
        dm->SetTutorialDone(u.lesson);
        if (u.tile) u.tile->UnlockAnim();
        return;
    }
}

void PopupSelectMode::OnSelectMode(Object* sender) {
    auto* tile = dynamic_cast<ButtonModeSelect*>(sender);
    if (!tile) return;
    // The old tile is switched off before the new one is switched on, so tapping the current tile
    // again leaves it active.
    if (ButtonModeSelect* previous = _current.get()) previous->OnDeActive();
    _current = tile;
    tile->OnActive();
    UISelectLevel* screen = selectLevel.get();
    const GameConfig cfg = dataManager ? dataManager->_gameConfig : GameConfig{};
    // The captures are references to locals, so this lambda must not be kept beyond the call. A
    // locked mode with unlock level 5 answers "Reach level 5 to unlock", and its tile stays
    // highlighted although the screen is not told.
    auto openOrToast = [&](bool open, int level) {
        if (open) {
            if (screen) screen->OnSelectedMode(tile->mode);
        } else {
            Toast(Format("Reach level {0:0} to unlock", level), false, ToastType::Error);
        }
    };
    switch (tile->mode) {
    // Mission has no unlock level and goes to the screen without a test.
    case ModeOption::Mission:
        if (screen) screen->OnSelectedMode(ModeOption::Mission);
        break;
    case ModeOption::Endless: openOrToast(isUnlockEndless(), cfg.levelUnlockEndless); break;
    case ModeOption::Challenge: openOrToast(isUnlockChallenge(), cfg.levelUnlockChallenge); break;
    case ModeOption::Dual: openOrToast(isUnlockDual(), cfg.levelUnlockDual); break;
    case ModeOption::CommingSoon: Toast("Calm down, it's coming soon!", true, ToastType::Error); break;
    default: break;
    }
}
