/*
 * Switches a screen between its playable and locked groups and shows the time left on the lock.
 * _OnEnable draws the present state and then subscribes; each tick passes through
 * OnUpdateEventTimer, which also informs the owner's callback, until _OnDisable.
 */
#include "screens/UILoseEventListener.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/DataManager.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
} // namespace

void UILoseEventListener::_OnEnable() {
    if (!dataManager) dataManager = DataManager::Instance();
    DataManager* dm = dataManager.get();
    // Nothing is subscribed before the data is loaded, so the owner has to call _OnEnable again
    // later.
    if (!dm || !dm->isLoaded) return;
    if (dm->currentEventStatus == EventStatus::Happenning)
        OnUpdateEventTimer(dm->canPlayEvent, dm->_gameData.lastLoseEvent - engine::DateTime::Now());
    // The locked groups are set here because a locked tick writes only the text; an unlocked tick
    // swaps them back.
    if (!dm->canPlayEvent) {
        Show(deActiveObject, true);
        Show(activeObject, false);
    }
    GameManager* gm = GameManager::Instance();
    if (!gm || token_.active()) return;
    engine::Ref<UILoseEventListener> self(this);
    token_ = gm->_onUpdateEventLoseTimer.Subscribe([self](bool canPlay, engine::TimeSpan timer) {
        if (UILoseEventListener* l = self.get()) l->OnUpdateEventTimer(canPlay, timer);
    });
}

void UILoseEventListener::_OnDisable() {
    token_.Reset();
}

void UILoseEventListener::OnUpdateEventTimer(bool _canPlay, engine::TimeSpan _timer) {
    if (_canPlay) {
        Show(deActiveObject, false);
        Show(activeObject, true);
        if (_onUpdateEventLoseTimer) _onUpdateEventLoseTimer(true, "");
        return;
    }
    engine::Text* count = eventCountText.get();
    if (!count) return;
    // The text is kept in temTimer so that the label and the owner's callback receive the same
    // string.
    temTimer = Helpers::FormatTimeSpanToMinute(_timer);
    count->SetText(temTimer);
    if (_onUpdateEventLoseTimer) _onUpdateEventLoseTimer(false, temTimer);
}
