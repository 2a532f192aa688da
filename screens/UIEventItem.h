#pragma once
// One rung of the event ladder on screen: its reward, and a face chosen by the event's
// status and the player's position on the ladder (locked, "LET RACE!", "CLAIM",
// claimed). The claim grants the reward once. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/data/EventItem.h"
#include "foundation/data/EventStatus.h"
#include "screens/ItemStatus.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class DataManager;
class UIPopupEvent;

class UIEventItem : public engine::Component {
public:
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Image> rewardIcon, rewardThumb;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Text> claimText;
    engine::Ref<engine::GameObject> lockObject, tickObject, claimObject;
    EventItem data;
    engine::Ref<DataManager> dataManager;
    ItemStatus itemStatus = ItemStatus::LOCK;
    engine::Ref<UIPopupEvent> uIPopupEvent;

    void Start() override;
    void OnInit(EventItem _data, DataManager* _dataManager, UIPopupEvent* _uIPopupEvent);
    void OnFill();
    void OnClamClick();
    void UpdateEventName(bool canPlay, const std::string& _timer);

    void OnEventLock();
    void OnEventActive();
    void OnCanClaim();
    void OnClaimed();

    // The face of rung `index` for the player at rung `current`; rungs without a claim
    // flag stay locked.
    static ItemStatus FaceFor(EventStatus status, int index, int current, bool claimed, bool hasFlag);

private:
    // The claim flag of this rung, when the flag list holds one.
    bool HasFlag() const;
    bool Claimed() const;
    void SetClaimed();
    // Grants the reward; true when the grant saved the game.
    bool Grant(DataManager* dm);
    void Faces(bool lock, bool tick, bool claim);
};
