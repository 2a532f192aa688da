#pragma once
// One tile of the daily-reward list: the day, what it pays and whether it is due
// (CANCLAMP), already claimed (CLAMPED) or still ahead (LOCK). Built from a template
// by UIDailyRewardListView; main thread only.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "foundation/data/DailyRewardItem.h"
#include "screens/ClampType.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class UIDailyRewardItem : public engine::Component {
public:
    // -- scene data -------------------------------------------------------------------
    engine::Ref<engine::Image> backGround;
    engine::SpritePtr lockedSprite, clampedSprite, chooseSprite, goldSprite, diamondSprite;
    // Shown for a day whose picture is missing: nitro and car days.
    engine::SpritePtr nitroSprite, carSprite;
    engine::Ref<engine::GameObject> lockGroup;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::GameObject> valueGroup;
    engine::Ref<engine::Text> valueText;
    engine::Ref<engine::Image> valueIcon;

    DailyRewardItem data;
    ClampType clampType = ClampType::LOCK;

    void Init(DailyRewardItem _data, ClampType _clampType);
    void Fill();
    // Shows the tile as claimed.
    void ClamReward();

    // A picture from the resources ("Thumbs/..."), or none when there is no such file.
    static engine::SpritePtr LoadSprite(const std::string& path);
};
