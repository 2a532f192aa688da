/*
 * Turns a prize wheel to a sector chosen before it starts moving, then shows the prize on a card.
 * OnSpin pays with a free spin or asks for a rewarded ad, and both ways lead to TurnWheel. Update
 * eases the wheel to its final angle and starts GiveAward there. Winnings collect in two totals
 * for the visit and reach the data hub only in OnClose. InitGacha must have built the sectors
 * first; with fewer than two, spinning stays off.
 */
#include "screens/PupGacha.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UICurrency.h"
#include "foundation/ui/UIManager.h"
#include "garage/pupGarage.h"
#include "screens/UIDailyRewardItem.h"
#include "services/ads/AdsController.h"
#include "vehicle/audio/SoundFX.h"

#include <cmath>

using namespace engine;

namespace {
constexpr float kCardTurn = 180;  // degrees about the vertical axis, the card's back
} // namespace

// The slope is 0 at both ends, so the wheel starts and stops softly. An input of 0.25 gives about
// 0.10 and 0.5 gives exactly 0.5; inputs outside 0..1 are clamped.
float PupGacha::SmootherStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * t * (t * (6 * t - 15) + 10);
}

void PupGacha::SetTotalGoldCollect(int value) {
    _totalGoldCollect = value;
    if (UICurrency* c = currencyUI.get()) c->UpdateGoldValue(value);
}

void PupGacha::SetTotalDiamondColect(int value) {
    _totalDiamondColect = value;
    if (UICurrency* c = currencyUI.get()) c->UpdateDiamondValue(value);
}

void PupGacha::InitGacha(DataManager* _dataManager) {
    dataManager = _dataManager;
    _sectorsAngles.clear();
    // Removes the sectors of an earlier call, so InitGacha can be repeated without doubling the
    // wheel.
    for (auto& s : sectors_)
        if (GameObject* o = s.get()) Destroy(o);
    sectors_.clear();
    gachaData.ForceData();
    const size_t n = gachaData.listGacha.size();
    // Update takes the sector width from _sectorsAngles[1], which exists only from two sectors on.
    sectorsValid_ = n >= 2;
    if (!sectorsValid_)
        Log::Warning("[PupGacha] the wheel needs at least two sectors, it has " + std::to_string(n) +
                     "; spinning is off");
    for (size_t i = 0; i < n; ++i) {
        const RewardModel& m = gachaData.listGacha[i];
        // Sectors are spread evenly: with 8 of them they stand 45 degrees apart, and index 3 is at
        // 135.
        float angle = static_cast<float>(i) * 360.0f / static_cast<float>(n);
        if (GameObject* tmpl = GachaItem.get()) {
            GameObject* sector = Instantiate(tmpl, GachaContent ? GachaContent.get() : transform());
            sector->SetActive(true);
            sector->transform()->SetLocalEulerAngles(Vector3(0, 0, angle));
            Transform* st = sector->transform();
            // The template's child order matters: child 0 holds the icon and child 1 the amount. A
            // missing child or component is skipped.
            if (st->childCount() > 0)
                if (Image* icon = st->GetChild(0)->GetComponent<Image>()) icon->sprite = m.icon;
            if (st->childCount() > 1)
                if (Text* value = st->GetChild(1)->GetComponent<Text>()) {
                    value->SetText(std::to_string(m.value));
                    value->color = m.color;
                }
            sectors_.emplace_back(sector);
        }
        // Stored even without a template, so that an index means the same entry here and in
        // listGacha.
        _sectorsAngles.push_back(angle);
    }
    SetWheelAngle(_startAngle);
    ResetVisit();
}

void PupGacha::OnEnable() {
    // The token check prevents a second subscription, which would report one ad twice. OnDisable
    // gives the token back, so rewards are heard only while the popup is enabled.
    if (Pelko::AdsController* ads = Pelko::AdsController::instance(); ads && !rewardToken_.active()) {
        Ref<PupGacha> self(this);
        rewardToken_ = ads->OnRewardComplete.Subscribe([self](Pelko::ADTYPE type) {
            if (PupGacha* p = self.get()) p->OnReward(type);
        });
    }
    UpdateFreeSpinLabel();
    if (GameObject* panel = RewardPanel.get()) panel->SetActive(false);
    // The card waits at size 0 with its back to the front, the pose from which GiveAward grows and
    // turns it.
    if (Transform* card = Reward.get()) {
        card->SetLocalScale(Vector3(0.0f));
        card->SetLocalEulerAngles(Vector3(0, kCardTurn, 0));
    }
    ResetVisit();
}

void PupGacha::OnDisable() {
    rewardToken_.Reset();
}

// Sets the fields directly and resets the currency display only when it shows something other than
// 0.
void PupGacha::ResetVisit() {
    _totalGoldCollect = 0;
    _totalDiamondColect = 0;
    if (UICurrency* c = currencyUI.get())
        if (c->currentGold() != 0 || c->currentDiamond() != 0) c->ResetValue();
}

// With 3 free spins the label reads "1/3" and the video mark is hidden; with none, or without a
// hub, the mark shows instead.
void PupGacha::UpdateFreeSpinLabel() {
    DataManager* dm = dataManager.get();
    int free = dm ? dm->_gameData.freeSpin : 0;
    if (Text* label = spinFreeText.get()) {
        label->gameObject()->SetActive(free > 0);
        if (free > 0) label->SetText("1/" + std::to_string(free));
    }
    if (GameObject* mark = iconVideo.get()) mark->SetActive(free <= 0);
}

void PupGacha::OnSpin() {
    if (_isStarted || !sectorsValid_) return;
    DataManager* dm = dataManager.get();
    if (!dm) return;
    if (dm->_gameData.freeSpin > 0) {
        // Taken and saved before the wheel turns, so leaving mid-spin cannot give it back.
        dm->_gameData.freeSpin -= 1;
        dm->Save();
        TurnWheel();
        return;
    }
    // No callback is passed: the turn begins in OnReward when the ad reports its reward, so an ad
    // without a reward turns nothing.
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowReward(Pelko::ADTYPE::Spin, nullptr);
}

void PupGacha::OnReward(Pelko::ADTYPE type) {
    if (type == Pelko::ADTYPE::Spin) TurnWheel();
}

void PupGacha::TurnWheel() {
    // Tested again because OnReward arrives here without passing OnSpin's checks.
    if (_isStarted || !sectorsValid_) return;
    currentSector = 0;
    _currentLerpRotationTime = 0;
    const int n = static_cast<int>(_sectorsAngles.size());
    // With randomReward off the result is always index 1.
    gachaAward = randomReward ? Random::Global().Range(0, n) : 1;
    // The angle is negative because the wheel must turn back by the sector's own angle to bring it
    // to the pointer. With an offset of 0, 5 full circles and a sector at 135 degrees, the target
    // is -(135 + 1800) = -1935.
    _finalAngle = -(angleOffset + _sectorsAngles[static_cast<size_t>(gachaAward)] + static_cast<float>(fullCircles) * 360);
    _isStarted = true;
    StartSequence(Seq([]() -> Sequence {
        co_await Wait(0.25f);
        if (SoundFX* fx = SoundFX::Instance()) fx->SpinSnd(Vector3(0.0f), 20);
    }));
}

void PupGacha::Update() {
    if (Button* b = TurnButton.get()) b->SetInteractable(!_isStarted && sectorsValid_);
    if (!_isStarted) return;

    _currentLerpRotationTime += Time::deltaTime();
    if (_currentLerpRotationTime > maxLerpRotationTime || wheelAngle_ == _finalAngle) {
        // Setting the time to the maximum makes the easing below return 1, so the wheel lands
        // exactly on _finalAngle and the _startAngle changed here cancels out.
        _currentLerpRotationTime = maxLerpRotationTime;
        _isStarted = false;
        // Drops the full circles for the next spin: -1935 becomes -135, the same position on
        // screen.
        _startAngle = std::fmod(_finalAngle, 360.0f);
        StartSequence(GiveAward());
    }
    // A duration of 0 counts as finished, which avoids the division.
    float e = SmootherStep(maxLerpRotationTime > 0 ? _currentLerpRotationTime / maxLerpRotationTime : 1);
    SetWheelAngle(_startAngle + (_finalAngle - _startAngle) * e);

    // Sector 0 is at 0 degrees, so the angle of sector 1 is the width of one. At a width of 45,
    // -100 degrees gives -2; the arrow flicks when this number changes, at most once a frame.
    float sector = std::trunc(wheelAngle_ / _sectorsAngles[1]);
    if (sector != currentSector) {
        currentSector = sector;
        RotateArrow();
    }
}

void PupGacha::SetWheelAngle(float degrees) {
    wheelAngle_ = degrees;
    if (GameObject* wheel = Circle.get()) wheel->transform()->SetLocalEulerAngles(Vector3(0, 0, degrees));
}

void PupGacha::RotateArrow() {
    ++ticks_;
    Transform* arrow = Arrow.get();
    if (!arrow) return;
    // A fast wheel ticks before the last flick has ended, so that one is stopped first. SetTarget
    // below is what lets this call find the sequence.
    DOKill(arrow);
    Tween::Sequence()
        .Append(DOLocalRotate(arrow, Vector3(0, 0, 30), 0.25f))
        .Append(DOLocalRotate(arrow, Vector3(0.0f), 0.05f))
        .SetTarget(arrow);
}

Sequence PupGacha::GiveAward() {
    UpdateFreeSpinLabel();
    // A copy, because InitGacha could rebuild the list during the waits below.
    const RewardModel m = gachaData.listGacha[static_cast<size_t>(gachaAward)];
    // Added before the first wait, so closing while the card is up still pays the prize. Any type
    // other than GOLD counts as diamonds.
    if (m.type == GachaType::GOLD) SetTotalGoldCollect(_totalGoldCollect + m.value);
    else SetTotalDiamondColect(_totalDiamondColect + m.value);
    co_await Wait(0.25f);

    if (Image* thumb = imgThumb.get()) {
        SpritePtr picture = UIDailyRewardItem::LoadSprite(m.thumb);
        // Without a thumbnail the icon stands in and the image keeps its size; only a loaded
        // picture sets its native size.
        thumb->sprite = picture ? picture : m.icon;
        if (picture) thumb->SetNativeSize();
    }
    if (Image* icon = imgIcon.get()) icon->sprite = m.icon;
    if (Text* value = txtValue.get()) value->SetText(std::to_string(m.value));
    if (GameObject* panel = RewardPanel.get()) panel->SetActive(true);
    if (Transform* card = Reward.get()) {
        // Growing takes 0.8 s. The turn waits 0.25 s and lasts 0.25 s, so the burst and the sound
        // come at 0.5 s, when the face is in front and the card is still growing.
        DOScale(card, 1.0f, 0.8f).SetEase(Ease::OutBack);
        Ref<Transform> cardRef(card);
        DOLocalRotate(card, Vector3(0.0f), 0.25f).SetDelay(0.25f).OnComplete([cardRef] {
            UIManager* ui = UIManager::Instance();
            if (Transform* c = cardRef.get(); c && ui) ui->BoomAnim(RectTransform::Of(c));
            if (SoundFX* fx = SoundFX::Instance()) fx->supperCarSnd(Vector3(0.0f), 20);
        });
    }
    co_await Wait(2.5f);

    if (Transform* card = Reward.get()) {
        Ref<PupGacha> self(this);
        // The back pose is restored only after the card has shrunk to nothing, so the turn is not
        // seen.
        DOScale(card, 0.0f, 0.25f).OnComplete([self] {
            PupGacha* p = self.get();
            if (!p) return;
            if (GameObject* panel = p->RewardPanel.get()) panel->SetActive(false);
            if (Transform* c = p->Reward.get()) {
                c->SetLocalScale(Vector3(0.0f));
                c->SetLocalEulerAngles(Vector3(0, kCardTurn, 0));
            }
        });
    }
}

void PupGacha::OnClose() {
    // The popup cannot be closed during a spin, as the prize is not in the totals until the wheel
    // stops.
    if (_isStarted) return;
    if (DataManager* dm = dataManager.get()) {
        if (_totalGoldCollect > 0) dm->OnGoldChange(_totalGoldCollect);
        if (_totalDiamondColect > 0) dm->OnDiamondChange(_totalDiamondColect, true);
    }
    // Cleared after paying, so a second close adds nothing. The hub already has the winnings when
    // the garage refreshes its display.
    ResetVisit();
    Hide([] {
        if (pupGarage* garage = pupGarage::instance()) garage->UpdateCointUI();
    });
}
