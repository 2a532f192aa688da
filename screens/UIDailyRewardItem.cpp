/*
 * Draws one daily-reward tile from its data and claim state. Fill works in two passes: the reward
 * type decides the picture and the value text, then clampType decides the background, the groups
 * and the day's colour. Pictures come through LoadSprite, with the tile's own sprites as fallback.
 * ClamReward changes only the state-dependent parts, so a claim needs no second Fill.
 */
#include "screens/UIDailyRewardItem.h"

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "sdk/localization/LocalizedText.h"

#include <map>

using namespace engine;

SpritePtr UIDailyRewardItem::LoadSprite(const std::string& path) {
    if (path.empty() || !Resources::Resolve(path, {".png"})) return nullptr;
    // One sprite per picture for the run: every tile and popup shares it.
    static std::map<std::string, SpritePtr> cache;
    // A picture that fails to load leaves a null slot, so the next call for that path tries again;
    // a loaded one is never read twice.
    auto& slot = cache[path];
    if (!slot)
        if (TexturePtr tex = Texture::LoadResource(path)) slot = Sprite::Create(tex);
    return slot;
}

void UIDailyRewardItem::Init(DailyRewardItem _data, ClampType _clampType) {
    data = std::move(_data);
    clampType = _clampType;
    Fill();
}

// Reads data and clampType as they stand, so both must be set first, by Init or directly as the
// list view does. It can run again on the same tile.
void UIDailyRewardItem::Fill() {
    Localize(dayText.get(), "daily.day", {std::to_string(data.index)});
    SpritePtr picture = LoadSprite(data.rewardSprite);
    Image* value = valueIcon.get();
    switch (data.Type) {
        case DailyRewardType::GOLD:
        case DailyRewardType::DIAMOND: {
            bool gold = data.Type == DailyRewardType::GOLD;
            if (value) {
                value->gameObject()->SetActive(true);
                value->sprite = gold ? goldSprite : diamondSprite;
            }
            // The day's own picture wins; the currency icon stands in only when LoadSprite found
            // none.
            if (!picture) picture = gold ? goldSprite : diamondSprite;
            Localize(valueText.get(), "daily.amount", {std::to_string(data.amount)});
            break;
        }
        case DailyRewardType::NITRO:
            if (value) value->gameObject()->SetActive(false);
            if (!picture) picture = nitroSprite;
            Localize(valueText.get(), "daily.nitro", {std::to_string(data.amount)});
            break;
        case DailyRewardType::NEWCAR: {
            if (value) value->gameObject()->SetActive(false);
            DataManager* dm = DataManager::Instance();
            const CarModel* car = nullptr;
            // For a car day, amount is a carId and not a quantity: an amount of 7 looks up the car
            // whose carId is 7. Without a match the name is empty and the icon is hidden.
            if (dm)
                for (const CarModel& c : dm->carDatas.listCars)
                    if (c.carId == data.amount) car = &c;
            if (Text* t = valueText.get()) {
                // A car name is a name: it is not translated.
                if (auto* bound = t->GetComponent<sdk::LocalizedText>()) bound->key.clear();
                t->SetText(car ? car->name : "");
                t->resizeTextForBestFit = true;
                // The font size is the upper limit of the best fit, so a long car name shrinks to
                // its box and a short one does not grow past the normal size.
                t->resizeTextMaxSize = t->fontSize;
            }
            if (car) {
                // The order for a car day is the car's own thumbnail, then the day's picture, then
                // carSprite.
                if (SpritePtr thumb = LoadSprite(car->CarThumbFull)) picture = thumb;
                else if (!picture) picture = carSprite;
            } else {
                picture = nullptr;
            }
            break;
        }
    }
    if (Image* icon = rewardIcon.get()) {
        icon->sprite = picture;
        // An image without a sprite would draw as a plain block, so the icon object is switched
        // off instead.
        icon->gameObject()->SetActive(picture != nullptr);
    }

    SpritePtr bg;
    switch (clampType) {
        case ClampType::CANCLAMP:
            bg = chooseSprite;
            if (GameObject* g = valueGroup.get()) g->SetActive(true);
            if (GameObject* g = lockGroup.get()) g->SetActive(false);
            break;
        case ClampType::CLAMPED:
            bg = clampedSprite;
            if (GameObject* g = valueGroup.get()) g->SetActive(false);
            if (GameObject* g = lockGroup.get()) g->SetActive(false);
            break;
        case ClampType::LOCK:
            bg = lockedSprite;
            if (GameObject* g = valueGroup.get()) g->SetActive(true);
            break;
    }
    if (Image* b = backGround.get()) b->sprite = bg;
    // Only the due tile has black day text; claimed and locked days use white.
    if (Text* t = dayText.get()) t->color = clampType == ClampType::CANCLAMP ? Color::black : Color::white;
}

void UIDailyRewardItem::ClamReward() {
    clampType = ClampType::CLAMPED;
    if (Image* b = backGround.get()) b->sprite = clampedSprite;
    if (GameObject* g = valueGroup.get()) g->SetActive(false);
    if (GameObject* g = lockGroup.get()) g->SetActive(false);
}
